#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// What the generator invents before it writes a single page. Texts are UTF-8; plain texts are
// HTML-escaped by the page writers, fields marked HTML are written as they stand.
namespace morvane {

struct Member {
    std::string name;
    std::string instrument;
};

struct Record {
    std::string format; // the bold text of the record-type cell: "ALBUM", "45", "12\" single", ...
    std::string title;
    std::string label;     // label and catalogue number
    std::string labelName; // the label alone, for the running text
    int year = 0;
};

struct Band {
    std::string name;
    std::string superscript;         // empty, or a digit written raised after the name
    bool nonBreakingInIndex = false; // the index page joins the words with non-breaking spaces
    std::string anchor;
    std::string sortKey;
    std::size_t page = 0; // index into Catalogue::mainPages
    std::string town;
    std::string region;
    std::string style;
    int formed = 0;
    int split = 0;
    std::vector<Member> members;
    std::vector<Record> records;
    std::vector<std::string> songs;      // the sides of its records, which compilations draw on
    std::vector<std::string> paragraphs; // HTML
};

struct MainPage {
    std::string fileName;
    char letter = 'A';
    int number = 1; // among the pages of its letter, from 1
    std::size_t firstBand = 0;
    std::size_t bandCount = 0;
    std::size_t indexPage = 0;
};

struct IndexPage {
    std::string fileName;
    char letter = 'A';
    int part = 1;
    int parts = 1;
    std::size_t firstPage = 0;
    std::size_t pageCount = 0;
};

struct Track {
    std::optional<std::size_t> band; // a band of the catalogue, or none for an artist it does not cover
    std::string artist;              // used when there is no band
    std::string title;
};

struct Compilation {
    std::string fileName;
    std::size_t series = 0; // index into Catalogue::compilationSeries
    std::string title;
    std::string label;
    int year = 0;
    std::string format;
    std::string notes; // HTML
    std::vector<Track> tracks;
};

struct Catalogue {
    int scale = 1;
    std::vector<Band> bands;
    std::vector<MainPage> mainPages;
    std::vector<IndexPage> indexPages;
    std::vector<Compilation> compilations;
    std::vector<std::string> compilationSeries; // in the order of the compilation list page
};

} // namespace morvane
