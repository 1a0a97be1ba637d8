/*
 * Checks the script layer's dump and compare functions against images made with the test image
 * builder. The dump test asks for named tables and then for every table, and expects records
 * listed by table and index together with their field values. The compare test changes a field,
 * appends a record and writes bytes that no field covers. It then expects each change to be sorted
 * into field changes, added records or loose byte runs, each labelled by record and offset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageBuilder.h"
#include "hub/Commands.h"
#include "records/PlayerRecord.h"
#include "civilizations/CivilizationOps.h"
#include "script/Compare.h"

namespace kesr::script {
namespace {

// Two players go into records 0 and 1, so the "player" table has exactly two records in use and
// record 1 carries the second name.
SaveImage twoPlayers()
{
    test::ImageBuilder b;
    b.player("Anna", "Glutkinder");
    b.player("Bert", "Kessiten");
    return b.take();
}

TEST(ScriptCompare, DumpListsTheRecordsInUseOfTheTablesNamed)
{
    const SaveImage image = twoPlayers();
    const std::vector<std::string> players = {"player"};
    const std::vector<RecordDump> records = dumpRecords(registry(), image, players);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].table->name, "player");
    EXPECT_EQ(records[1].index, 1);
    const auto name = std::find_if(records[1].fields.begin(), records[1].fields.end(),
        [](const FieldDump& f) { return f.field->name == "leader_name"; });
    ASSERT_NE(name, records[1].fields.end());
    EXPECT_EQ(name->values, std::vector<Value>{std::string("Bert")});

    // One unknown name in the list fails the whole dump with ScriptError, even though "player" is
    // valid.
    const std::vector<std::string> unknown = {"player", "planetoid"};
    EXPECT_THROW(dumpRecords(registry(), image, unknown), ScriptError);
    // Every table: the two players appear once each, whatever else is in use.
    const std::vector<RecordDump> all = dumpRecords(registry(), image);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const RecordDump& r) { return r.table->name == "player"; }), 2);
}

TEST(ScriptCompare, DifferencesFieldByFieldRecordsAndOtherBytes)
{
    const SaveImage a = twoPlayers();
    EXPECT_TRUE(compareImages(registry(), a, a).empty());

    // The changes are layered. Record 1's treasury is set to 5000, then the builder is loaded with
    // that image so a third player lands in record 2 on top of it, and then two loose bytes are
    // written.
    SaveImage b = a;
    civilizations::commitNumber(b, 1, civilizations::Number::Treasury, "5000");
    test::ImageBuilder more;
    more.image() = b;
    more.player("Cleo", "Tiefenbund");
    b = more.take();
    const std::size_t loose = PlayerRecord::kLayout.first + 3000; // a byte of player 0 no field names
    b.bytes()[loose] = 9;
    b.bytes()[203900] = 1; // a byte of the galaxy no field names

    // Record 2 is reported only as added, while records 0 and 1 keep their place, so the record
    // changes hold exactly one entry.
    const Difference d = compareImages(registry(), a, b);
    ASSERT_FALSE(d.empty());
    ASSERT_EQ(d.records.size(), 1u);
    EXPECT_EQ(d.records[0].table->name, "player");
    EXPECT_EQ(d.records[0].index, 2);
    EXPECT_TRUE(d.records[0].added);

    const auto treasury = std::find_if(
        d.fields.begin(), d.fields.end(), [](const FieldChange& f) { return f.field->name == "treasury"; });
    ASSERT_NE(treasury, d.fields.end());
    // fieldName joins table, index and field into "player[1].treasury". The before value is the 0
    // of the built player and the after value is the committed 5000.
    EXPECT_EQ(fieldName(*treasury->table, treasury->index, *treasury->field, treasury->element), "player[1].treasury");
    EXPECT_EQ(treasury->before, Value{std::int64_t{0}});
    EXPECT_EQ(treasury->after, Value{std::int64_t{5000}});

    std::vector<std::string> where;
    for (const ByteRun& r : d.otherBytes)
        where.push_back(r.where);
    EXPECT_NE(std::find(where.begin(), where.end(), "player[0]+3000"), where.end());
    EXPECT_NE(std::find(where.begin(), where.end(), "galaxy[0]+203900"), where.end());
    // The new record's bytes are told as the record, not byte by byte.
    EXPECT_EQ(
        std::count_if(where.begin(), where.end(), [](const std::string& w) { return w.starts_with("player[2]"); }), 0);
}

} // namespace
} // namespace kesr::script
