/*
 * Checks the XML layer by writing records to text and reading them back. Each record lists its
 * members once, in a Fields template, and both Serialize and Deserialize work from that list.
 * Sample holds one member of each supported kind, and Filled() gives it awkward values that
 * several tests share. The writing tests pin the exact text. The reading tests pin what happens to
 * a record when fields are missing, unknown or unreadable, or when the whole document cannot be
 * parsed. The last tests look at Obscured on its own and through a document.
 */
#include "engine/xml/Xml.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::Obscured;
using engine::TimeSpan;
using namespace engine::xml;

// Used as the entry type of Sample::Weapons, where XmlName becomes the tag of each entry.
// SecurityLevel goes into the document in its stored form and Level as the plain number, so one
// value appears twice.
struct Item {
    static constexpr const char* XmlName = "Item";
    std::string ID;
    Obscured<std::int32_t> SecurityLevel{1};
    std::int32_t Duplicates = 0;

    std::int32_t Level() const { return SecurityLevel.Get(); }
    void SetLevel(std::int32_t value) { SecurityLevel.Set(value); }

    // The order of these calls is the order in which elements are written. The names are the
    // document's element names, so changing one means that older documents no longer fill that
    // member.
    template <class V> void Fields(V& v) {
        v("ID", ID);
        v("SecurityLevel", SecurityLevel);
        v("Duplicates", Duplicates);
        v.Accessor(
            "Level", [&] { return Level(); }, [&](std::int32_t x) { SetLevel(x); });
    }
    // The test for documents that cannot be parsed expects two separate Filled() results to be
    // equal, so this comparison must hold for equal values that were set through separate Set
    // calls.
    bool operator==(const Item&) const = default;
};

// Needs no XmlName because it appears just as a member of Sample, where the field name Quest
// becomes the tag.
struct Inner {
    double RewardQty = 1;
    float XP = 0;
    template <class V> void Fields(V& v) {
        v("RewardQty", RewardQty);
        v("XP", XP);
    }
    bool operator==(const Inner&) const = default;
};

// One field of every kind a record may hold.
struct Sample {
    static constexpr const char* XmlName = "Sample";
    Obscured<double> SecureMoney;
    Obscured<std::int32_t> SecureLevel{1};
    bool IsSound = true;
    std::int32_t Retention = 1;
    float Ratio = 0.5f;
    double HighestDPS = 0;
    std::string UserName = "no_name_player";
    DateTime TimeLastGame;
    Inner Quest;
    std::vector<std::int32_t> Upgrades;
    // std::vector<bool> packs its elements and hands out proxies, so a reader cannot bind a bool
    // reference to an entry as it can with the other lists.
    std::vector<bool> Skins;
    std::vector<double> Values;
    std::vector<float> Floats;
    std::vector<std::string> Names;
    std::vector<Item> Weapons;
    std::int32_t TutorialStep = 0;

    double MoneyValue() const { return SecureMoney.Get(); }
    void SetMoneyValue(double value) { SecureMoney.Set(value); }
    std::int32_t LevelValue() const { return SecureLevel.Get(); }
    void SetLevelValue(std::int32_t value) { SecureLevel.Set(value); }

    // Sixteen plain fields are followed by two accessors. The accessors add no storage: they show
    // the obscured members a second time, as plain numbers.
    template <class V> void Fields(V& v) {
        v("SecureMoney", SecureMoney);
        v("SecureLevel", SecureLevel);
        v("IsSound", IsSound);
        v("Retention", Retention);
        v("Ratio", Ratio);
        v("HighestDPS", HighestDPS);
        v("UserName", UserName);
        // The element name starts with a lower-case letter, unlike the member. Documents and the
        // list of unreadable fields both use this spelling.
        v("timeLastGame", TimeLastGame);
        v("Quest", Quest);
        v("Upgrades", Upgrades);
        v("Skins", Skins);
        v("Values", Values);
        v("Floats", Floats);
        v("Names", Names);
        v("Weapons", Weapons);
        v("TutorialStep", TutorialStep);
        v.Accessor(
            "MoneyValue", [&] { return MoneyValue(); }, [&](double x) { SetMoneyValue(x); });
        v.Accessor(
            "LevelValue", [&] { return LevelValue(); }, [&](std::int32_t x) { SetLevelValue(x); });
    }
    bool operator==(const Sample&) const = default;
};

// Small enough for its whole document to be compared as one string. XmlName differs from the type
// name, which shows that the root tag comes from XmlName.
struct Small {
    static constexpr const char* XmlName = "Settings";
    bool IsSetup = false;
    std::int32_t Count = 3;
    std::string Name;
    std::vector<std::int32_t> Upgrades;
    template <class V> void Fields(V& v) {
        v("IsSetup", IsSetup);
        v("Count", Count);
        v("Name", Name);
        v("Upgrades", Upgrades);
    }
};

// A fixed offset of nine hours keeps the expected texts independent of the time zone of the
// machine that runs the tests.
const Options Tokyo{TimeSpan(9, 0, 0)};

// Moves each field of Sample away from its default, so a field that is lost on the way shows up as
// a difference from the original. The values also sit at awkward edges: infinity, the largest
// 32-bit integer, negative zero, an empty string and one made of a single space.
Sample Filled() {
    Sample s;
    s.SetMoneyValue(1.5e73);
    s.SetLevelValue(1234);
    s.IsSound = false;
    s.Retention = -7;
    // 0.1f is not exactly 0.1. Widened to double it would print as 0.10000000149011612, so the
    // expected text 0.1 requires the shortest form that suits a float.
    s.Ratio = 0.1f;
    s.HighestDPS = std::numeric_limits<double>::infinity();
    // Spaces at both ends, markup characters, non-ASCII letters and a carriage return must all
    // survive. XML parsers turn a raw CR LF into a single LF, which is why the text form is
    // expected to hold the CR as &#xD;.
    s.UserName = "  Ünïcode <&> \"quotes\" 名前\r\nline  ";
    s.TimeLastGame = DateTime(2026, 12, 23, 12, 0, 0, 500);
    s.Quest = {2.75, 3.25f};
    s.Upgrades = {0, 5, -1, 2147483647};
    s.Skins = {true, false, true};
    // Negative zero compares equal to zero, so operator== cannot tell whether the sign was kept.
    // The check for the text -0 in the writing test does that.
    s.Values = {0.1, -0.0, 1e-300};
    s.Floats = {1.5f};
    s.Names = {"", " ", "a"};
    // The first entry keeps Duplicates at 0 and the second keeps its level at 1, so defaults and
    // changed values are mixed within one list.
    s.Weapons.resize(2);
    s.Weapons[0].ID = "Com_1";
    s.Weapons[0].SetLevel(7);
    s.Weapons[1].ID = "Leg_2";
    s.Weapons[1].Duplicates = 3;
    s.TutorialStep = 9;
    return s;
}

TEST(Xml, WritesThePlatformDocumentForm) {
    Small record;
    record.Upgrades = {4, 5};
    // Comparing the whole string fixes the order of the namespace attributes, the two-space
    // indent, the self-closed form of an empty string, the int tag for list entries and the
    // absence of a final line break.
    EXPECT_EQ(Serialize(record, Tokyo), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                        "<Settings xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
                                        "  <IsSetup>false</IsSetup>\n"
                                        "  <Count>3</Count>\n"
                                        "  <Name />\n"
                                        "  <Upgrades>\n"
                                        "    <int>4</int>\n"
                                        "    <int>5</int>\n"
                                        "  </Upgrades>\n"
                                        "</Settings>");
}

TEST(Xml, WritesEachKindOfValueInItsTextForm) {
    Sample record = Filled();
    const std::string text = Serialize(record, Tokyo);
    // Fragments include line breaks and indentation where nesting matters. Those for SecureMoney
    // and SecurityLevel stop at the opening tags, because the stored numbers behind them change
    // with each Set.
    for (const char* expected : {
             "<SecureMoney>\n    <Key>",
             "<IsSound>false</IsSound>",
             "<Retention>-7</Retention>",
             "<Ratio>0.1</Ratio>",
             "<HighestDPS>INF</HighestDPS>",
             "<UserName>  Ünïcode &lt;&amp;&gt; \"quotes\" 名前&#xD;\nline  </UserName>",
             "<timeLastGame>2026-12-23T12:00:00.5+09:00</timeLastGame>",
             "<Quest>\n    <RewardQty>2.75</RewardQty>\n    <XP>3.25</XP>\n  </Quest>",
             "<Skins>\n    <boolean>true</boolean>\n    <boolean>false</boolean>",
             "<Values>\n    <double>0.1</double>\n    <double>-0</double>\n    <double>1E-300</double>",
             "<float>1.5</float>",
             "<Names>\n    <string />\n    <string> </string>\n    <string>a</string>\n  </Names>",
             "<Weapons>\n    <Item>\n      <ID>Com_1</ID>\n      <SecurityLevel>",
             "<Level>7</Level>",
             "<MoneyValue>1.5E+73</MoneyValue>",
             "<LevelValue>1234</LevelValue>",
         }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
    }
    Sample empty;
    // The default date is written without an offset, unlike the one set in Filled(), which ends in
    // +09:00. An empty list still gets an element of its own.
    EXPECT_NE(Serialize(empty, Tokyo).find("<timeLastGame>0001-01-01T00:00:00</timeLastGame>"), std::string::npos);
    EXPECT_NE(Serialize(empty, Tokyo).find("<Weapons />"), std::string::npos);
}

TEST(Xml, EveryFieldRoundTrips) {
    Sample original = Filled();
    const std::string text = Serialize(original, Tokyo);
    // Starts from defaults, which differ from the original in each field, so equality afterwards
    // can come from the document alone.
    Sample read;
    ReadReport report = Deserialize(text, read, Tokyo);
    EXPECT_TRUE(report.Clean()) << report.Error;
    EXPECT_EQ(read, original);
    EXPECT_EQ(read.UserName, original.UserName);
    EXPECT_EQ(read.Weapons[0].Level(), 7);

    // A second pass shows that values do not drift when a record is saved and loaded repeatedly.
    Sample again;
    EXPECT_TRUE(Deserialize(Serialize(read, Tokyo), again, Tokyo).Clean());
    EXPECT_EQ(again, original);
}

TEST(Xml, DateTimesCarryTheLocalOffsetAndAreReadBackIntoIt) {
    // Text is the date as found in a document, LocalOffset the reader's zone. A date with an
    // offset is moved into that zone: 12:00 at +09:00 is 03:00 UTC, and at -05:00 that is 22:00 on
    // the day before. A date without an offset is taken as local time already, and the minimum
    // date stays as it is.
    struct Case {
        const char* Text;
        TimeSpan LocalOffset;
        DateTime Expected;
    };
    const Case cases[] = {
        {"2026-12-23T12:00:00+09:00", TimeSpan(9, 0, 0), DateTime(2026, 12, 23, 12, 0, 0)},
        {"2026-12-23T12:00:00+09:00", TimeSpan(-5, 0, 0), DateTime(2026, 12, 22, 22, 0, 0)},
        {"2026-12-23T03:00:00Z", TimeSpan(9, 0, 0), DateTime(2026, 12, 23, 12, 0, 0)},
        {"2026-12-23T12:00:00.5", TimeSpan(-5, 0, 0), DateTime(2026, 12, 23, 12, 0, 0, 500)},
        {"0001-01-01T00:00:00", TimeSpan(9, 0, 0), DateTime::MinValue()},
    };
    for (const auto& c : cases) {
        Sample read;
        // The starting date differs from each expected one. Without it, the minimum date case
        // would pass even if the element were skipped, since that is also the default.
        read.TimeLastGame = DateTime(2000, 1, 1);
        const std::string document = std::string("<Sample><timeLastGame>") + c.Text + "</timeLastGame></Sample>";
        EXPECT_TRUE(Deserialize(document, read, Options{c.LocalOffset}).Clean()) << c.Text;
        EXPECT_EQ(read.TimeLastGame, c.Expected) << c.Text;
    }

    Sample record;
    record.TimeLastGame = DateTime(2026, 12, 23, 12, 0, 0, 500);
    // Writing keeps the clock time of the record and just appends the offset. The same record
    // gives 12:00:00.5 under either zone.
    EXPECT_NE(Serialize(record, Options{TimeSpan(-5, 0, 0)}).find("2026-12-23T12:00:00.5-05:00"), std::string::npos);
}

TEST(Xml, OlderDocumentsKeepDefaultsAndNewerOnesAreReadForWhatIsKnown) {
    // An older version wrote fewer fields, and a byte order mark.
    Sample older;
    // The three leading bytes are the UTF-8 byte order mark. Fields missing from the document are
    // not reported, so the report stays clean and the other members keep their defaults.
    ReadReport report = Deserialize(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Sample>\n  <Retention>4</Retention>\n</Sample>", older, Tokyo);
    EXPECT_TRUE(report.Clean());
    Sample expected;
    expected.Retention = 4;
    EXPECT_EQ(older, expected);

    // A newer one has fields and attributes this one does not know, comments, and another order.
    const char* newer = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- written by a later version -->
<Sample xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" Version="9">
  <FutureField><Deep>1</Deep></FutureField>
  <TutorialStep extra="yes">12</TutorialStep>
  <Upgrades><int>1</int><long>5</long><!-- c --><int>2</int></Upgrades>
  <UserName><![CDATA[a<b]]></UserName>
  <Weapons>
    <Item><ID>Com_1</ID><Rarity>Legendary</Rarity></Item>
  </Weapons>
  <IsSound>false</IsSound>
  <Quest><XP>2</XP></Quest>
  <HighestDPS xsi:nil="true" />
</Sample>)";
    Sample read;
    // Set to something other than the default 0, so a nil element that was read as zero would be
    // noticed.
    read.HighestDPS = 8;
    report = Deserialize(newer, read, Tokyo);
    EXPECT_TRUE(report.Clean()) << report.Error;
    EXPECT_EQ(read.TutorialStep, 12);
    // The long entry does not match the tag expected for this list. It is passed over like an
    // unknown field, without a place in the list or in the report.
    EXPECT_EQ(read.Upgrades, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(read.UserName, "a<b");
    ASSERT_EQ(read.Weapons.size(), 1u);
    EXPECT_EQ(read.Weapons[0].ID, "Com_1");
    EXPECT_EQ(read.Weapons[0].Level(), 1) << "a list entry starts from its defaults";
    EXPECT_FALSE(read.IsSound);
    // Quest names just XP here, so RewardQty keeps its default of 1: a nested record is filled
    // field by field and not replaced as a whole.
    EXPECT_EQ(read.Quest, (Inner{1, 2.0f}));
    EXPECT_EQ(read.HighestDPS, 8) << "a nil element counts as missing";
}

// Covers documents that carry the plain number but no stored form. The setter given to Accessor
// then fills the obscured member, for the record itself and for entries inside a list.
TEST(Xml, AnAccessorAloneSetsTheValueBehindIt) {
    Sample read;
    ReadReport report = Deserialize(
        "<Sample><MoneyValue>1E+70</MoneyValue><LevelValue>42</LevelValue><Weapons><Item><Level>5</Level></Item>"
        "</Weapons></Sample>",
        read, Tokyo);
    EXPECT_TRUE(report.Clean());
    EXPECT_EQ(read.MoneyValue(), 1e70);
    EXPECT_EQ(read.LevelValue(), 42);
    ASSERT_EQ(read.Weapons.size(), 1u);
    EXPECT_EQ(read.Weapons[0].Level(), 5);
}

// A failure to parse is all or nothing: Parsed is false, Error holds some text and no field
// changes. This also covers well-formed XML whose root tag is not the record's XmlName.
TEST(Xml, DocumentsThatCannotBeParsedLeaveTheRecordUntouched) {
    Sample pristine = Filled();
    const std::string good = Serialize(pristine, Tokyo);
    std::string binary;
    // 131 is odd, so each run of 256 steps produces every byte value exactly once, starting 7,
    // 138, 13. The 4096 bytes are 16 such runs and are the same each time the test is run.
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 131 + 7) % 256);
    }
    std::string deep = "<Sample>";
    // A hundred thousand open tags would exhaust the stack of a parser that recurses once per
    // level without a limit. The call has to return with an error instead.
    for (int i = 0; i < 100000; ++i) {
        deep += "<a>";
    }
    struct Case {
        const char* Name;
        std::string Text;
    };
    // Cutting three characters off the good document leaves its last tag as </Samp, so even damage
    // in the final bytes must be found before a field is written.
    const Case cases[] = {
        {"empty", ""},
        {"whitespace", "  \n "},
        {"plain text", "hello, world"},
        {"declaration only", "<?xml version=\"1.0\"?>"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"truncated at the end", good.substr(0, good.size() - 3)},
        {"binary", binary},
        {"nul bytes", std::string(64, '\0')},
        {"unclosed deep nesting", deep},
        {"wrong root", "<Game><IsSound>false</IsSound></Game>"},
        {"mismatched tags", "<Sample><IsSound>false</Retention></Sample>"},
        {"json", "{\"IsSound\": false}"},
    };
    for (const auto& c : cases) {
        // Begins with filled values instead of defaults, so a reader that reset the record before
        // failing would be caught.
        Sample record = Filled();
        ReadReport report = Deserialize(c.Text, record, Tokyo);
        EXPECT_FALSE(report.Parsed) << c.Name;
        EXPECT_NE(report.Error, "") << c.Name;
        EXPECT_EQ(record, pristine) << c.Name;
    }
}

// One bad value costs just its own field. The report names it by path: a nested field as
// Quest.RewardQty, and a field of a list entry as Weapons.Duplicates, without an index.
TEST(Xml, AnUnreadableValueKeepsItsFieldAndEveryOtherFieldIsStillRead) {
    struct Case {
        const char* Element;
        const char* Field;
    };
    // The numbers include near misses: 2147483648 is one more than a 32-bit signed integer can
    // hold, and 4294967296 one more than an unsigned one. Others have trailing letters, a decimal
    // comma, an empty element, child elements in place of text, or a stored form that lacks one of
    // its two parts.
    const Case cases[] = {
        {"<Retention>abc</Retention>", "Retention"},
        {"<Retention>2147483648</Retention>", "Retention"},
        {"<Retention>12abc</Retention>", "Retention"},
        {"<Retention>1.5</Retention>", "Retention"},
        {"<Retention />", "Retention"},
        {"<Retention><int>1</int></Retention>", "Retention"},
        {"<IsSound>yes</IsSound>", "IsSound"},
        {"<Ratio>1e999</Ratio>", "Ratio"},
        {"<HighestDPS>1,5</HighestDPS>", "HighestDPS"},
        {"<timeLastGame>2026-13-45T99:00:00</timeLastGame>", "timeLastGame"},
        {"<timeLastGame>yesterday</timeLastGame>", "timeLastGame"},
        {"<SecureMoney><Key>12</Key></SecureMoney>", "SecureMoney"},
        {"<SecureLevel><Key>1</Key><Hidden>4294967296</Hidden></SecureLevel>", "SecureLevel"},
        {"<SecureLevel>5</SecureLevel>", "SecureLevel"},
        {"<UserName><b>bold</b></UserName>", "UserName"},
        {"<Quest><RewardQty>lots</RewardQty></Quest>", "Quest.RewardQty"},
        {"<Weapons><Item><ID>A</ID><Duplicates>x</Duplicates></Item></Weapons>", "Weapons.Duplicates"},
        {"<MoneyValue>rich</MoneyValue>", "MoneyValue"},
    };
    const Sample defaults;
    for (const auto& c : cases) {
        Sample record;
        // The bad element stands between good ones, so reading has to carry on past it. UserNameX
        // merely begins like a known field and must be ignored without being reported.
        const std::string text = std::string("<Sample><TutorialStep>3</TutorialStep>") + c.Element +
                                 "<UserNameX/><Upgrades><int>8</int>"
                                 "</Upgrades><LevelValue>6</LevelValue></Sample>";
        ReadReport report = Deserialize(text, record, Tokyo);
        EXPECT_TRUE(report.Parsed) << c.Element;
        // The comparison is with a list of exactly one name, so a field reported twice or a good
        // neighbour reported by mistake fails here too.
        EXPECT_EQ(report.UnreadableFields, std::vector<std::string>{c.Field}) << c.Element;
        EXPECT_EQ(record.TutorialStep, 3) << c.Element;
        EXPECT_EQ(record.Upgrades, std::vector<std::int32_t>{8}) << c.Element;
        // Holds for the bad SecureLevel cases as well: the stored form is refused, yet the
        // accessor's element later in the document still sets the level.
        EXPECT_EQ(record.LevelValue(), 6) << c.Element;
        EXPECT_EQ(record.Retention, defaults.Retention) << c.Element;
        EXPECT_EQ(record.IsSound, defaults.IsSound) << c.Element;
        EXPECT_EQ(record.MoneyValue(), defaults.MoneyValue()) << c.Element;
        EXPECT_EQ(record.UserName, defaults.UserName) << c.Element;
        EXPECT_EQ(record.TimeLastGame, defaults.TimeLastGame) << c.Element;
        EXPECT_EQ(record.Quest.RewardQty, defaults.Quest.RewardQty) << c.Element;
    }
}

TEST(Xml, AListWithABadEntryKeepsTheReadableOnesInOrder) {
    Sample record;
    // Longer than the incoming list and filled with another number, so appending to the old
    // entries or leaving some behind would show. The result is exactly 1, 3, 5.
    record.Upgrades = {9, 9, 9, 9, 9};
    ReadReport report = Deserialize(
        "<Sample><Upgrades><int>1</int><int>oops</int><int>3</int><int>99999999999</int><int>5</int></Upgrades>"
        "<Skins><boolean>true</boolean><boolean>maybe</boolean></Skins></Sample>",
        record, Tokyo);
    EXPECT_TRUE(report.Parsed);
    // Upgrades has two bad entries, a word and a number too large for 32 bits, but its name
    // appears once.
    EXPECT_EQ(report.UnreadableFields, (std::vector<std::string>{"Upgrades", "Skins"}));
    EXPECT_EQ(record.Upgrades, (std::vector<std::int32_t>{1, 3, 5}));
    EXPECT_EQ(record.Skins, std::vector<bool>{true});
}

TEST(Xml, FiftyMegabyteEntriesRoundTripAndGarbageOfThatSizeIsRefused) {
    Sample record;
    record.UserName.assign(50 * 1024 * 1024, 'x');
    // The tail needs escaping, which makes the writer and the reader handle special characters at
    // the far end of a very long text.
    record.UserName += "<&>";
    const std::string text = Serialize(record, Tokyo);
    Sample read;
    EXPECT_TRUE(Deserialize(text, read, Tokyo).Clean());
    // Uses EXPECT_TRUE because EXPECT_EQ would print both 50 MB strings on a failure.
    EXPECT_TRUE(read.UserName == record.UserName);

    std::string garbage(50 * 1024 * 1024, '<');
    Sample untouched;
    EXPECT_FALSE(Deserialize(garbage, untouched, Tokyo).Parsed);
    EXPECT_EQ(untouched, Sample{});
}

struct Vault {
    static constexpr const char* XmlName = "Vault";
    // Starts at 2.5, so a document that was not applied could not pass for the -7.25 that was
    // written.
    Obscured<double> Secure{2.5};
    template <class V> void Fields(V& v) { v("Secure", Secure); }
};

TEST(Obscured, ADocumentRestoresTheStoredFormItself) {
    Vault original;
    original.Secure.Set(-7.25);
    Vault read;
    EXPECT_TRUE(Deserialize(Serialize(original, Tokyo), read, Tokyo).Clean());
    EXPECT_EQ(read.Secure.Get(), -7.25);
    // Reading must put back the key and the hidden value as they were. Going through Set would
    // give the right number under a different key.
    EXPECT_EQ(read.Secure.Key(), original.Secure.Key());
    EXPECT_EQ(read.Secure.Hidden(), original.Secure.Hidden());
}

// Setting the same value again must still change both stored parts, so an unchanged value cannot
// be found by looking for unchanged memory.
TEST(Obscured, HoldsItsValueAndChangesItsImageOnEveryWrite) {
    Obscured<std::int32_t> level{1};
    EXPECT_EQ(level.Get(), 1);
    EXPECT_NE(level.Hidden(), 1u) << "the plain value is not what memory holds";
    const auto firstKey = level.Key();
    const auto firstHidden = level.Hidden();
    level.Set(1);
    EXPECT_EQ(level.Get(), 1);
    EXPECT_NE(level.Key(), firstKey);
    EXPECT_NE(level.Hidden(), firstHidden);

    Obscured<double> money;
    EXPECT_EQ(money.Get(), 0.0);
    for (double value : {-0.0, 1e308, std::numeric_limits<double>::quiet_NaN(), 5e-324}) {
        money.Set(value);
        // Compares bits, because NaN is not equal to itself and negative zero equals zero. The
        // value 5e-324 is the smallest positive double, which rounding would easily lose.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(money.Get()), std::bit_cast<std::uint64_t>(value));
    }
}

} // namespace
