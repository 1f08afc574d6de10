/*
 * Supplies the data that lets the browser re-sort a list of people without another search.
 * ScriptPage writes the matches as script objects whose properties are named by the layout's
 * fields, and the branches here, placed inside the loop of sortIt(), read those properties. The
 * checked button selects a branch, which builds one string per person, sorts the strings as text
 * and splits them at the same separator to write the rows. The order of the fields inside the
 * string is thus the whole sort order, ties included.
 */
#include "engine/pages/personnelpage.h"

namespace morvane {
namespace {

// The four branches of sortIt(), one per radio button, each ending with the sorted view's footer.
// The irregular indentation is the page's own.
constexpr std::string_view kSortBranches[] = {
    R"js(  if (form.sortby[0].checked) { //sort by band name, last name, first name)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].bandname + " :: " + results[j].last + " :: " + results[j].first + " :: " + results[j].instrument + " :: " + results[j].bandurl)js",
    R"js(  })js",
    R"js(    sortedresult.sort())js",
    R"js(    resultstring += " <B>Band Name</B>, then Last Name, First Name and Instrument.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(  for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(    resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[0] + "</a> - " + splitresult[2] + " " + splitresult[1] + " - " + splitresult[3] + "<BR>")js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(i=1000;)js",
    R"js(})js",
    R"js(if (form.sortby[1].checked) { //sort by first name, then last name, then band name)js",
    R"js(  for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].first + " :: " + results[j].last + " :: " + results[j].bandname + " :: " + results[j].instrument + " :: " + results[j].bandurl)js",
    R"js(  })js",
    R"js(  sortedresult.sort())js",
    R"js(  resultstring += " <B>First Name</B>, then Last Name, Band Name and Instrument.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(  for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(  resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[2] + "</a> - " + splitresult[0] + " " + splitresult[1] + " - " + splitresult[3] + "<BR>")js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(  i=1000;)js",
    R"js(  })js",
    R"js(  if (form.sortby[2].checked) { //sort by last name, then first name, then band name)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].last + " :: " + results[j].first + " :: " + results[j].bandname + " :: " + results[j].instrument + " :: " + results[j].bandurl)js",
    R"js(    })js",
    R"js(    sortedresult.sort())js",
    R"js(    resultstring += " <B>Last Name</B>, then First Name, Band Name and Instrument.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(    resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[2] + "</a> - " + splitresult[1] + " " + splitresult[0] + " - " + splitresult[3] + "<BR>";)js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(  i=1000;)js",
    R"js(  })js",
    R"js(if (form.sortby[3].checked) { // sort by instrument, last name, first name, band name)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].instrument + " :: " + results[j].last + " :: " + results[j].first + " :: " + results[j].bandname + " :: " + results[j].bandurl)js",
    R"js(    })js",
    R"js(    sortedresult.sort())js",
    R"js(    resultstring += " <B>Instrument</B>, then Last Name, First Name and Band Name.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(    resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[3] + "</a> - " + splitresult[2] + " " + splitresult[1] + " - " + splitresult[0] + "<BR>";)js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(  i=1000;)js",
    R"js(  })js",
};

} // namespace

// The options must stand in the order of the branches, which test a button by its position. With
// Last Name chosen, sortby[2] is checked, and Ann Moss on bass in the band Tide becomes the string
// Moss :: Ann :: Tide :: bass :: link. Split again, parts 2, 1, 0 and 3 give the row Tide - Ann
// Moss - bass. The other branches show the same row through other part numbers, so a change to the
// order in a string needs its part numbers changed too. The link is part 4 in each.
const ScriptPageLayout kPersonnelPageLayout{
    .fields = {"bandurl", "bandname", "first", "last", "instrument"},
    .sortBranches = kSortBranches,
    .options =
        {{{"bandname", "Band Name"}, {"first", "First Name"}, {"last", "Last Name"}, {"instrument", "Instruments"}}},
};

} // namespace morvane
