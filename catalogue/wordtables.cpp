/*
 * Keeps the vocabulary as constant arrays in an unnamed namespace and hands each one out as a
 * read-only span, so callers depend on neither the arrays nor their lengths. No state changes and
 * no call has to come first: a function only wraps its table. Each length is deduced from the
 * list, so a word is added or dropped in one place. The compiler refuses an empty list, hence no
 * span is ever empty. Entries are UTF-8 and their size() counts bytes: "Café" has four letters and
 * five bytes. Code that picks by position gets other words once a table is reordered or
 * lengthened.
 */
#include "wordtables.h"

#include <array>

namespace morvane::words {
namespace {

// The tables are laid out by hand, a letter or a kind of word to a line, and so are the one-line
// functions that hand them out.
// clang-format off
constexpr std::array leadWordTable = std::to_array<std::string_view>({
    "Amber", "Ashen", "Autumn", "Atlas", "Arrow", "Azure", "Anchor", "Alder", "Apple", "Arctic", 
    "Attic", "Alley", "Aurora",
    "Blue", "Brass", "Black", "Bramble", "Brick", "Broken", "Burning", "Bright", "Bronze", "Bitter", "Birch",
    "Beacon", "Bottle", "Bracken",
    "Copper", "Candle", "Cellar", "Cobalt", "Clockwork", "Coral", "Crystal", "Cider", "Canal",
    "Carousel", "Chalk", "Cinder", "Café",
    "Dusk", "Driftwood", "Dandelion", "Dove", "Dusty", "Dream", "Dragonfly", "Dune", "Denim", "Delta",
    "Damson",
    "Ember", "Echo", "Elder", "Emerald", "Evening", "Easy", "Eastern", "Elm", "Empty",
    "Feather", "Flint", "Foxglove", "Frozen", "Forest", "Fable", "Ferry", "Fountain", "Fog", "Frost", "Fallow",
    "Fiddle",
    "Golden", "Glass", "Granite", "Gravel", "Grey", "Gull", "Garnet", "Ghost", "Gilded", "Garden", "Gentle",
    "Harbour", "Hollow", "Honey", "Hazel", "Heron", "Highland", "Hawthorn", "Hourglass", "Hidden", "Holly",
    "Hearth",
    "Iron", "Ivory", "Ivy", "Indigo", "Island", "Icicle", "Idle", "Inkwell", "Iris",
    "Jade", "Jasmine", "Jigsaw", "Jubilee", "Juniper", "Jackdaw", "Jester", "Jet", "Jolly", "Juke",
    "Kestrel", "Kite", "Kingfisher", "Kettle", "Keystone", "Kindling", "Kelp", "Kinetic",
    "Lantern", "Lilac", "Lemon", "Linen", "Lunar", "Lighthouse", "Lost", "Lazy", "Leaden", "Lark", "Lavender",
    "Locket",
    "Marble", "Meadow", "Mercury", "Midnight", "Mist", "Mulberry", "Moth", "Magpie", "Mosaic", "Mirror",
    "Monsoon", "Mañana",
    "Night", "Nettle", "Northern", "Neon", "Nomad", "Nutmeg", "Needle", "Nightingale", "Noble", "Nimbus",
    "Oak", "Ochre", "Onyx", "Orchard", "Orange", "Opal", "Orbit", "Owl", "Ocean", "Olive", "Open",
    "Paper", "Pebble", "Pepper", "Pilgrim", "Plum", "Poppy", "Porcelain", "Prism", "Purple", "Paisley",
    "Pewter", "Piñata",
    "Quicksilver", "Quiet", "Quarry", "Quill", "Quartz", "Quince", "Quay", "Quasar",
    "Rust", "Raven", "River", "Ruby", "Rain", "Rosewood", "Rocket", "Ragged", "Red", "Rook", "Reed",
    "Silver", "Salt", "Saffron", "Scarlet", "Shadow", "Stone", "Sugar", "Sparrow", "Starling", "Sunday",
    "Sable", "Solar", "Spiral", "Señor",
    "Thistle", "Tin", "Tangerine", "Timber", "Twilight", "Thunder", "Tide", "Topaz", "Tawny", "Tumbleweed",
    "Tower", "Tinsel",
    "Umber", "Umbrella", "Under", "Unicorn", "Upland", "Urban", "Ultra", "Uncle",
    "Velvet", "Violet", "Vapour", "Vesper", "Vine", "Vagabond", "Valley", "Vintage", "Vermilion", "Voyage",
    "Willow", "Wild", "Winter", "Wooden", "Wren", "Wishing", "Wheat", "Whisper", "Weather", "Wandering",
    "Windmill", "Walnut",
    "Xenon", "Xylophone", "Xebec", "Xeric",
    "Yellow", "Yarrow", "Yonder", "Young", "Yew", "Yesterday", "Yeoman",
    "Zephyr", "Zinc", "Zodiac", "Zenith", "Zigzag", "Zebra", "Zest",
});

// Plurals are stored whole, not made by adding an "s", which is why "Wolves" and "Yeomen" can
// stand here. Every letter from A to Z begins at least one entry; "Xebecs", "Yeomen" and "Zealots"
// are the only ones for their letters, so dropping one leaves that letter without a noun.
constexpr std::array pluralNounTable = std::to_array<std::string_view>({
    "Lanterns", "Ravens", "Foxes", "Kings", "Sparrows", "Mirrors", "Wheels", "Rivers", "Dreamers",
    "Pilgrims", "Echoes", "Embers", "Mariners", "Wanderers", "Strangers", "Owls", "Crows",
    "Bells", "Keys", "Windows", "Stones", "Gardens", "Lions", "Heralds", "Magicians", "Rangers",
    "Ramblers", "Jesters", "Monarchs", "Saints", "Sailors", "Voyagers", "Outlaws", "Rebels",
    "Angels", "Hornets", "Satellites", "Barons", "Sirens", "Troubadours",
    "Minstrels", "Poets", "Prophets", "Hunters", "Mystics", "Nomads", "Fugitives", "Flowers", "Thorns",
    "Acorns", "Clouds", "Moths", "Magpies", "Wolves", "Orchids", "Spectres", "Kestrels", "Larks",
    "Herons", "Quakes", "Quills", "Unicorns", "Yeomen", "Zealots", "Xebecs", "Idols", "Icemen", "Umpires",
    "Gulls", "Tramps", "Deacons", "Admirals", "Bandits", "Cavaliers", "Emperors", "Falcons", "Navigators",
    "Orioles", "Vagrants", "Wildcats", "Knights", "Nightcaps", "Escorts",
});

// Several entries, such as "River", "Garden" and "Lantern", are lead words too. A caller that
// joins a word from each table can draw the same one twice ("River River") unless it compares
// them.
constexpr std::array singularNounTable = std::to_array<std::string_view>({
    "River", "Garden", "Road", "Machine", "Sun", "Moon", "Parade", "Circus", "Caravan", "Harvest", "Horizon",
    "Orchestra", "Express", "Junction", "Theatre", "Society", "Tapestry", "Carnival", "Engine", "Cathedral",
    "Fair", "Lane", "Bridge", "Tide", "Mill", "Ferry", "Lighthouse", "Pavilion", "Cottage", "Meadow", "Forest",
    "Balloon", "Kingdom", "Window", "Mirror", "Company", "Assembly", "Brigade", "Regatta", "Voyage", "Season",
    "Lantern", "Alphabet", "Telescope", "Weathervane", "Compass", "Fountain", "Orchard", "Passage", "Citadel",
});

// "Trio", "Quartet", "Five" and "Sextet" state a number of players, but the table carries no such
// number beside them; a caller that also lists members has to match the two itself. "Blues Band"
// is one entry with a space inside, so an entry is not always a single word.
constexpr std::array groupWordTable = std::to_array<std::string_view>({
    "Band", "Group", "Set", "Sound", "Trio", "Quartet", "Five", "Combo", "Experience", "Movement",
    "Syndicate", "Collective", "Ensemble", "Revue", "Union", "Brothers", "Sisters", "Sextet", "Society",
    "Folk", "Blues Band", "Showband", "Consort", "Connection",
});

// All 26 letters begin some name, with "Quentin", "Ulrich", "Xavier" and "Yvonne" alone for
// theirs. Men's and women's names share the list with nothing to tell them apart, so a sentence
// that needs "he" or "she" cannot learn it from here.
constexpr std::array firstNameTable = std::to_array<std::string_view>({
    "John", "Paul", "Pete", "Mick", "Tony", "Dave", "Steve", "Keith", "Roger", "Colin", "Brian", "Alan", "Terry",
    "Ray", "Eddie", "Danny", "Jimmy", "Billy", "Tommy", "Frank", "Gary", "Barry", "Nick", "Rod", "Ian", "Geoff",
    "Graham", "Martin", "Richard", "Robert", "Chris", "Phil", "Andy", "Mike", "Bob", "Jeff", "Dennis", "Kenny",
    "Malcolm", "Neil", "Derek", "Stuart", "Trevor", "Vic", "Les", "Wally", "Hugh", "Lenny", "Ollie", "Ulrich",
    "Sue", "Jane", "Mary", "Linda", "Carol", "Judy", "Maggie", "Anne", "Julie", "Jackie", "Sylvie", "Renée",
    "Inés", "José", "Jörg", "Björn", "Ramón", "Zoltan", "Yvonne", "Quentin", "Xavier", "Ewan", "Otto",
    "Gordon", "Harvey", "Iain", "Kit", "Lionel", "Norman", "Percy", "Stan", "Vernon", "Wilf", "Zak",
});

// "Paul", "John" and "Alan" are first names as well, so two independent draws can give "John
// John".
constexpr std::array middleNameTable = std::to_array<std::string_view>({
    "Paul", "Ann", "James", "Lee", "Marie", "John", "Edward", "Jo", "Louise", "Alan", "Rose", "Michael",
});

// Every letter begins some surname, X through "Xuereb" alone. The order is only roughly
// alphabetical, with "Béranger" and "Lefèvre" near the end, so nothing may search this list as if
// it were sorted.
constexpr std::array surnameTable = std::to_array<std::string_view>({
    "Ashby", "Ambrose", "Abbott", "Arden", "Brennan", "Blake", "Bowden", "Birtwell", "Carver", "Cole", "Crane",
    "Calloway", "Dalton", "Doyle", "Draper", "Dunmore", "Ellery", "Eastwick", "Ebdon", "Fenwick", "Ferris",
    "Flood", "Foley", "Garrow", "Gilchrist", "Grady", "Gunn", "Hale", "Harker", "Holloway", "Hurst", "Ingram",
    "Ives", "Irwin", "Jarvis", "Jessop", "Judd", "Kerr", "Kendrick", "Kilbride", "Lacey", "Latham", "Lowe",
    "Lindström", "Marlow", "Mercer", "Muñoz", "Ménard", "Newell", "Noakes", "Orton",
    "Ormsby", "Ordóñez", "Pike", "Prentice", "Purcell", "Peña", "Quinn", "Quayle", "Quarrie", "Rafferty",
    "Reeve", "Rourke", "Rudd", "Saxby", "Shelley", "Sloane", "Stroud", "Söderlund", "Tate", "Thorne", "Tolley",
    "Tully", "Underwood", "Upton", "Usher", "Vance", "Varley", "Vickers", "Walsh", "Webber", "Whitlock",
    "Wilde", "Wyatt", "Xuereb", "Yates", "Yardley", "Zeller", "Zimmer", "Béranger", "Kröger",
    "Höfler", "Lefèvre",
});

// The entries come bare: any quotation marks around a nickname are the caller's to add. "Dusty"
// and "Red" are lead words too.
constexpr std::array nicknameTable = std::to_array<std::string_view>({
    "Spider", "Dusty", "Sticks", "Moose", "Flash", "Lefty", "Doc", "Red", "Smiler", "Chalky", "Nobby", "Tiny",
    "Boots", "Skip", "Ace", "Whizz", "Bones", "Fingers", "Curly", "Sparky",
});

// "a", "e" and "o" stand here twice on purpose of weight, not variety: with an even draw over the
// nine entries each comes up two times in nine, while "i", "u" and "ea" come up once in nine.
// Removing the repeats would change the sound of the words drawn.
constexpr std::array wordVowelTable = std::to_array<std::string_view>({
    "a", "e", "i", "o", "u", "a", "e", "o", "ea",
});

// Each middle consists of consonants only, which keeps it apart from the vowel before it and the
// ending after it. "V" with "a", "nd" and "ello" gives "Vandello".
constexpr std::array wordMiddleTable = std::to_array<std::string_view>({
    "l", "r", "v", "n", "m", "nd", "rr", "ll", "st", "th", "rv", "sk", "lm", "nt", "rd", "sh", "lv", "rn", "b",
});

// Each ending opens with a vowel or "y", so it can follow any middle, even a cluster such as "rv".
// With 6 different vowels, 19 middles and 22 endings, one initial letter has 6 x 19 x 22 = 2508
// different words.
constexpr std::array wordEndingTable = std::to_array<std::string_view>({
    "a", "is", "on", "el", "ia", "ar", "en", "ore", "ine", "ada", "ex", "orn", "ith", "ana", "ello", "ys",
    "ène", "ön", "eña", "é", "ard", "ium",
});

// Each opening is left unfinished and needs an object after it. No entry ends in a space, so the
// caller puts one between: "Waiting for" and "the Rain" make "Waiting for the Rain".
constexpr std::array songOpeningTable = std::to_array<std::string_view>({
    "Waiting for", "Dancing in", "Walking through", "Lost in", "Running from", "Dreaming of", "Standing at",
    "Looking for", "Caught in", "Holding on to", "Coming Home to", "Leaving", "Down by", "Over", "Beyond",
    "Sailing to", "Whispering to", "Shadows on", "Lights of", "Goodbye to",
});

// An article is part of the entry and in lower case, as it falls inside a title; "Yesterday" and
// "Midnight" need none. Any new object has to read well after all 20 openings, which with 20
// objects allow 400 titles.
constexpr std::array songObjectTable = std::to_array<std::string_view>({
    "the Rain", "Your Love", "the Morning", "Yesterday", "the Harbour Lights", "the Sun", "the Crowd",
    "Tomorrow", "the River", "the City", "a Dream", "the Wind", "the Station", "the Fairground", "the Valley",
    "the Night", "the Sea", "Midnight", "the Orchard", "the Carnival",
});

// These stand alone and take no object. Their apostrophes are the plain ASCII character, one byte
// in UTF-8 and in Windows-1252 alike.
constexpr std::array songPhraseTable = std::to_array<std::string_view>({
    "Say You Will", "Come Back Home", "Never Again", "Tell Me Now", "She's Gone", "Where Did You Go",
    "Only Tomorrow", "Hold Tight", "It's All Right Now", "Don't Wait Up", "Little Things", "Any Day Now",
    "Call Me Later", "Stay a While", "Once Upon a Time", "Nobody Knows", "Think It Over", "Sunday Best",
    "Last Train Home", "Someone Like You", "Rainy Day Girl", "Not This Time", "Bring It Back",
    "All the Way Round", "Ain't No Hurry", "Just for Today",
});

// Unlike the song objects, these begin with a capital even where the first word is an article, so
// they can open a title. None names a band; that has to come from elsewhere.
constexpr std::array retrospectiveTitleTable = std::to_array<std::string_view>({
    "Anthology", "The Complete Recordings", "Singles and Rarities", "Lost Tapes", "From the Vaults",
    "Collected Works", "Early Days", "The Radio Sessions", "Odds and Ends", "A Retrospective",
});

// No town carries an article, so its name can follow "in" or "from" as it is. Spaces and hyphens
// do occur, as in "Port Avens" and "Sainte-Vérane".
constexpr std::array townTable = std::to_array<std::string_view>({
    "Dunmarrow", "Kestlebury", "Port Avens", "Hollowmere", "Brackenford", "Saltcombe", "Thornley Bridge",
    "Elverstone", "Carrick Vale", "Mossgate", "Wrenhaven", "Ashcombe", "Fennick", "Lowmoor", "Greyhaven",
    "Marlow Cross", "Stanbridge", "Oakhallow", "Redwater", "Holmsby", "Tarrowby", "Wickmere", "Ravensholt",
    "Cobbleford", "Leverham", "Northcote Sands", "Halverton", "Quenby", "Yarrowfield", "Valdeñas", "Mörholm",
    "Sainte-Vérane", "Brisley Moor", "Cray Harbour", "Dellingham", "Upper Fenwick", "Ingleby Wells",
});

// The article is included where the name wants one, so that "in" followed by the entry reads well
// for "Harrowdale" and for "the Tarn Lakes". At the start of a sentence the caller would have to
// raise the first letter.
constexpr std::array regionTable = std::to_array<std::string_view>({
    "Harrowdale", "the Sable Downs", "the Tarn Lakes", "Lower Avenshire", "the Corran coast", "Estervik",
    "the Costa Dorana", "the Ellan valley", "the Fen country", "the Northvale", "the Brisk Hills",
    "West Mardale",
});

// Every club begins with a lower-case "the", ready for the middle of a sentence; text that adds
// its own article would double it.
constexpr std::array clubTable = std::to_array<std::string_view>({
    "the Lantern Club", "the Blue Gull", "the Velvet Anchor", "the Cellar Door", "the Copper Kettle",
    "the Mill House", "the Rookery", "the Tin Hut", "the Saltbox", "the Starlight Rooms", "the Crown Ballroom",
    "the Jubilee Hall", "the Boathouse", "the Kingfisher Club", "the Owl's Nest",
});

// Each style is in lower case and begins with a consonant sound, so a fixed "a" in front of it is
// right. A style such as "electric" would need "an".
constexpr std::array styleTable = std::to_array<std::string_view>({
    "beat", "folk-rock", "rhythm and blues", "psychedelic", "progressive", "soul", "garage", "country-rock",
    "blues", "jazz-rock", "harmony pop", "skiffle",
});

// Some entries are noun phrases ("a dispute over royalties") and others whole clauses ("their
// label folded"), so the sentence around them must take both, as a colon does and "because of"
// does not. One speaks of two members and another of the singer, which assumes a band that has
// them.
constexpr std::array splitReasonTable = std::to_array<std::string_view>({
    "a disastrous tour of the coast", "their label folded", "a dispute over royalties",
    "the van was stolen with all their equipment", "a move to the capital that went badly",
    "two members were called up for national service", "the singer married and moved abroad",
    "a long quarrel over the group's direction",
});

// Each entry names a field of work and not a person's trade, so it fits after "went into" but not
// after "became a".
constexpr std::array laterCareerTable = std::to_array<std::string_view>({
    "teaching", "carpentry", "the family business", "journalism", "record retail", "radio production",
    "sound engineering", "local politics",
});

// These are capitalised because they stand in a cell by themselves. They are plain texts and not
// Label entries, so they bring no prefix for a catalogue number.
constexpr std::array studioNoteTable = std::to_array<std::string_view>({
    "Private pressing", "Studio acetate", "Unissued", "Demo tape", "One-sided acetate", "Test pressing",
});

// The name comes first and the prefix second; both are string views, so a swapped pair still
// compiles. No prefix occurs twice in this table or the reissue table. A repeated one would let
// two labels carry the same catalogue number.
constexpr std::array originalLabelTable = std::to_array<Label>({
    {"Harrowgate", "HG"}, {"Corvid", "CRV"}, {"Pellmore", "PM"}, {"Saltmarsh", "SLT"}, {"Blue Heron", "BH"},
    {"Tarn", "TRN"}, {"Wexley", "WX"}, {"Kingfisher", "KF"}, {"Lantern", "LTN"}, {"Marrowbone", "MB"},
    {"Quayside", "QS"}, {"Glasshouse", "GH"}, {"Red Moth", "RM"}, {"Ostler", "OST"}, {"Brindle", "BR"},
    {"Vesper", "VSP"}, {"Fairhaven", "FH"}, {"Larkspur", "LSP"},
});

// Kept apart from the original labels, with no name in common, so that a caller can tell a
// reissue's label from a first issue's by the table it draws from.
constexpr std::array reissueLabelTable = std::to_array<Label>({
    {"Attic Vaults", "AV"}, {"Second Pressing", "SP"}, {"Cobweb", "CWB"}, {"Dustjacket", "DJ"},
    {"Rewind", "RWD"}, {"Lamplight Archive", "LA"}, {"Old Reel", "ORL"}, {"Gatefold", "GF"},
});

} // namespace

// The arrays have static storage and are constant-initialised, so these spans and the words they
// show stay valid for the whole run and may be asked for even while other globals are being set
// up.
std::span<const std::string_view> leadWords() { return leadWordTable; }
std::span<const std::string_view> pluralNouns() { return pluralNounTable; }
std::span<const std::string_view> singularNouns() { return singularNounTable; }
std::span<const std::string_view> groupWords() { return groupWordTable; }
std::span<const std::string_view> firstNames() { return firstNameTable; }
std::span<const std::string_view> middleNames() { return middleNameTable; }
std::span<const std::string_view> surnames() { return surnameTable; }
std::span<const std::string_view> nicknames() { return nicknameTable; }
std::span<const std::string_view> wordVowels() { return wordVowelTable; }
std::span<const std::string_view> wordMiddles() { return wordMiddleTable; }
std::span<const std::string_view> wordEndings() { return wordEndingTable; }
std::span<const std::string_view> songOpenings() { return songOpeningTable; }
std::span<const std::string_view> songObjects() { return songObjectTable; }
std::span<const std::string_view> songPhrases() { return songPhraseTable; }
std::span<const std::string_view> retrospectiveTitles() { return retrospectiveTitleTable; }
std::span<const std::string_view> towns() { return townTable; }
std::span<const std::string_view> regions() { return regionTable; }
std::span<const std::string_view> clubs() { return clubTable; }
std::span<const std::string_view> styles() { return styleTable; }
std::span<const std::string_view> splitReasons() { return splitReasonTable; }
std::span<const std::string_view> laterCareers() { return laterCareerTable; }
std::span<const std::string_view> studioNotes() { return studioNoteTable; }
// The two label functions give whole Label entries, so a name and its prefix are drawn together
// and cannot be mismatched.
std::span<const Label> originalLabels() { return originalLabelTable; }
std::span<const Label> reissueLabels() { return reissueLabelTable; }
// clang-format on

} // namespace morvane::words
