/*
 * Holds the script branches, field names and form options of one sortable result page as constant
 * data. ScriptPage reads them through kDiscographyPageLayout: writeHead() builds the script's
 * constructor from the fields, writeSortFunction() copies the branches into the loop of sortIt(),
 * and writeSortForm() makes a radio button of each option. In the browser a branch joins each
 * record into one string with its sort field first, sorts the strings, then splits them again to
 * write the links. It ends by setting i to 1000 to leave the loop, which would otherwise append
 * the same list once per button.
 */
#include "engine/pages/discographypage.h"

namespace morvane {
namespace {

// The four branches of sortIt(), one per radio button, each ending with the sorted view's footer.
// The irregular indentation, and the caption "Lable", are the page's own.
constexpr std::string_view kSortBranches[] = {
    R"js(  if (form.sortby[0].checked) { //sort by band name)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].bandname + " :: " + results[j].catno + " :: " + results[j].year + " :: " + results[j].title + " :: " + results[j].bandurl)js",
    R"js(  })js",
    R"js(    sortedresult.sort())js",
    R"js(    resultstring += " <B>Band Name</B>, then Label, Year and Title.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(  for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(    resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[0] + "</a> - " + splitresult[2] + " " + splitresult[1] + " - " + splitresult[3] + "<BR>")js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(i=1000;)js",
    R"js(})js",
    R"js(if (form.sortby[1].checked) { //sort by Title)js",
    R"js(  for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].title + " :: " + results[j].bandname + " :: " + results[j].catno + " :: " + results[j].year + " :: " + results[j].bandurl)js",
    R"js(  })js",
    R"js(  sortedresult.sort())js",
    R"js(  resultstring += " <B>Title</B>, then Band Name, Label and Year.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(  for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(  resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[1] + "</a> - " + splitresult[0] + " " + splitresult[2] + " - " + splitresult[3] + "<BR>")js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(  i=1000;)js",
    R"js(  })js",
    R"js(  if (form.sortby[2].checked) { //sort by Label)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].catno + " :: " + results[j].bandname + " :: " + results[j].title + " :: " + results[j].year + " :: " + results[j].bandurl)js",
    R"js(    })js",
    R"js(    sortedresult.sort())js",
    R"js(    resultstring += " <B>Lable</B>, then Band Name, Title and Year.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(    resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[1] + "</a> - " + splitresult[2] + " " + splitresult[0] + " - " + splitresult[3] + "<BR>";)js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(  i=1000;)js",
    R"js(  })js",
    R"js(if (form.sortby[3].checked) { // sort by Year)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    sortedresult[j] = results[j].year + " :: " + results[j].bandname + " :: " + results[j].title + " :: " + results[j].catno + " :: " + results[j].bandurl)js",
    R"js(    })js",
    R"js(    sortedresult.sort())js",
    R"js(    resultstring += " <B>Year</B>, then Band Name, Title and Label.</font> </td></tr><tr><td>&nbsp;</td><td colspan=\"3\"><font face=\"Arial, Helvetica, sans - serif\" size=\"-1\">";)js",
    R"js(    for (var j=0; j<results.length; j++) {)js",
    R"js(    var splitresult = sortedresult[j].split(" :: "))js",
    R"js(    resultstring += "<a href=\"" + splitresult[4] + "\">" + splitresult[1] + "</a> - " + splitresult[2] + " " + splitresult[3] + " - " + splitresult[0] + "<BR>";)js",
    R"js(    })js",
    kSortedViewFooter,
    R"js(  i=1000;)js",
    R"js(  })js",
};

} // namespace

// The three members have to agree. Each field name becomes a constructor parameter and a property,
// and the branches read those properties, so a renamed field must be renamed there too. The
// options stand in the order of the branches, which test a button by its position and not by its
// value: choosing Label checks sortby[2], and the third branch puts catno first in its string.
// bandurl comes last in each string, so splitresult[4] is the link in all four branches. The
// extern declaration in the header is what gives this const object external linkage.
const ScriptPageLayout kDiscographyPageLayout{
    .fields = {"bandurl", "bandname", "title", "catno", "year"},
    .sortBranches = kSortBranches,
    .options = {{{"bandname", "Band Name"}, {"title", "Title"}, {"catno", "Label"}, {"year", "Year"}}},
};

} // namespace morvane
