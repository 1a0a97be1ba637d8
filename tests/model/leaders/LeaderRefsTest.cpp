/*
 * Checks that each leader edit (status, employer, location or profession) keeps every record that
 * points back at a leader in step with the leader itself. For officers that record is a ship's
 * commander field. For colony leaders it is a system's per-player colony-leader byte, and for lost
 * heroes it is a system's special mark. Every test builds a fresh LeaderWorld, places leaders,
 * calls the leaders functions on its image and reads the leader, the ships and the systems back.
 * Most tests end by requiring danglingReferences to report nothing for the whole image.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "LeaderFixture.h"
#include "leaders/LeaderOps.h"
#include "leaders/LeaderRefs.h"

namespace kesr {
namespace {

using test::LeaderWorld;
using L = LeaderRecord;

// Index of the leader that every table case places and edits.
constexpr int kLeader = 5;
// Commander value expected on a ship that names no leader.
constexpr int kNone = -1;
// Expected value of a colony-leader byte that names no leader.
constexpr int kNoByte = StarRecord::kNoLeader;
constexpr std::uint8_t kOfficer = L::kShipOfficer;
constexpr std::uint8_t kGovernor = L::kColonyLeader;

// Selects which of the four edit functions a case calls with its value.
enum class Op { Status, Employer, Location, Profession };

// One edit of a leader and where everything stands afterwards. Places: ships
// Falke 0, Adler 1 (Anna's), Kranich 2 (Bert's); systems Sol 0 (Anna and Bert),
// Tau 1 (Bert; gold and ancient artefacts), Vega 2 (nobody).
struct Case {
    // Case name, reported through SCOPED_TRACE when an expectation fails.
    const char* what;
    // Profession, status, employer and location are handed to place before the edit. The location
    // is a ship index for officers and a system index for colony leaders and lost heroes.
    std::uint8_t profession;
    std::int8_t status;
    std::int8_t employer;
    std::int16_t location;
    // Tau's special is written before the leader is placed, so the splinter and hero-mark cases
    // start from a known value.
    std::uint8_t tauSpecialBefore;
    Op op;
    // Argument for the chosen edit: a status, an employer (-1 for none), a ship or system index,
    // or a profession (1 turns an officer into a colony leader and 0 turns a colony leader into an
    // officer, by the case names).
    int value;
    // the leader afterwards
    int status2, employer2, location2;
    // the references afterwards
    int falke, adler, kranich; // commanders
    // sol0 and sol1 are the bytes of players 0 and 1 on Sol; on Tau only player 1's byte is
    // compared.
    int sol0, sol1, tau1;      // colony-leader bytes: Sol for Anna and Bert, Tau for Bert
    int tauSpecial;
};

// Each row holds the name, the profession, status, employer, location and Tau special before, the
// op and value, then the state afterwards. A refused edit must leave the start intact. For
// example, an officer on Falke sent to Kranich (value 2) stays at location 0 and Falke still names
// leader 5. A colony leader of player 0 sent to Tau stays on Sol with its byte there, because
// player 0 has no colony on Tau.
const Case kCases[] = {
    // Ship officers.
    {"officer leaves his ship for the pool", kOfficer, 1, 0, 0, 0, Op::Status, 0, 0, 0, -1, kNone, kNone, kNone,
        kNoByte, kNoByte, kNoByte, 0},
    {"officer moves to another of the employer's ships", kOfficer, 1, 0, 0, 0, Op::Location, 1, 1, 0, 1, kNone, kLeader,
        kNone, kNoByte, kNoByte, kNoByte, 0},
    {"officer cannot take a ship of another civilization", kOfficer, 1, 0, 0, 0, Op::Location, 2, 1, 0, 0, kLeader,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    {"officer changing employer leaves the old employer's ship", kOfficer, 1, 0, 0, 0, Op::Employer, 1, 1, 1, -1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    {"officer losing his employer leaves his ship", kOfficer, 1, 0, 0, 0, Op::Employer, -1, 1, -1, -1, kNone, kNone,
        kNone, kNoByte, kNoByte, kNoByte, 0},
    {"officer becoming a colony leader leaves his ship", kOfficer, 1, 0, 0, 0, Op::Profession, 1, 1, 0, -1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    {"officer in the pool becomes assigned, still nowhere", kOfficer, 0, 0, -1, 0, Op::Status, 1, 1, 0, -1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    {"officer in the pool cannot be placed", kOfficer, 0, 0, -1, 0, Op::Location, 0, 0, 0, -1, kNone, kNone, kNone,
        kNoByte, kNoByte, kNoByte, 0},
    // Colony leaders.
    {"colony leader's reference moves to the new employer's byte", kGovernor, 1, 0, 0, 0, Op::Employer, 1, 1, 1, 0,
        kNone, kNone, kNone, kNoByte, kLeader, kNoByte, 0},
    {"colony leader leaves a system the new employer has no colony in", kGovernor, 1, 1, 1, 0, Op::Employer, 0, 1, 0,
        -1, kNone, kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    {"colony leader losing the employer leaves the system", kGovernor, 1, 0, 0, 0, Op::Employer, -1, 1, -1, -1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    {"colony leader moves to another system of the employer", kGovernor, 1, 1, 0, 0, Op::Location, 1, 1, 1, 1, kNone,
        kNone, kNone, kNoByte, kNoByte, kLeader, 0},
    {"colony leader cannot govern where the employer has no colony", kGovernor, 1, 0, 0, 0, Op::Location, 1, 1, 0, 0,
        kNone, kNone, kNone, kLeader, kNoByte, kNoByte, 0},
    {"colony leader waiting for hire holds no system", kGovernor, 1, 0, 0, 0, Op::Status, 4, 4, 0, -1, kNone, kNone,
        kNone, kNoByte, kNoByte, kNoByte, 0},
    {"colony leader becoming an officer leaves the system", kGovernor, 1, 0, 0, 0, Op::Profession, 0, 1, 0, -1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 0},
    // Heroes lost on a system, of either profession.
    {"a lost colony leader placed on a system marks it", kGovernor, 5, -1, -1, 0, Op::Location, 1, 5, -1, 1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 8},
    {"a lost officer marks the system and commands no ship", kOfficer, 5, -1, -1, 0, Op::Location, 1, 5, -1, 1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 8},
    {"a splinter colony keeps its mark when a hero arrives", kGovernor, 5, -1, -1, 7, Op::Location, 1, 5, -1, 1, kNone,
        kNone, kNone, kNoByte, kNoByte, kNoByte, 7},
    {"a lost leader with an employer still only marks the system", kGovernor, 5, 1, -1, 0, Op::Location, 1, 5, 1, 1,
        kNone, kNone, kNone, kNoByte, kNoByte, kNoByte, 8},
    {"a hero leaving gives the system its planets' special back", kGovernor, 5, -1, 1, 0, Op::Status, -1, -1, -1, -1,
        kNone, kNone, kNone, kNoByte, kNoByte, kNoByte, 10},
    {"a hero moving away unmarks the old system", kOfficer, 5, -1, 1, 0, Op::Location, 2, 5, -1, 2, kNone, kNone, kNone,
        kNoByte, kNoByte, kNoByte, 10},
    {"a hero changing profession stays on the system", kOfficer, 5, -1, 1, 0, Op::Profession, 1, 5, -1, 1, kNone, kNone,
        kNone, kNoByte, kNoByte, kNoByte, 8},
};

TEST(LeaderReferences, EveryEditKeepsTheReferencesWhereTheyBelong)
{
    // Each case builds its own world, so no state carries over from one row to the next.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        LeaderWorld w;
        w.star(w.tau).set(StarRecord::kSpecial, c.tauSpecialBefore);
        w.place(kLeader, c.profession, c.status, c.employer, c.location);
        // A fatal assertion here ends the whole test, so the later rows are not run once a
        // starting placement is inconsistent.
        ASSERT_TRUE(leaders::referenceHolds(w.image(), kLeader));
        SaveImage& image = w.image();
        switch (c.op) {
        case Op::Status:
            leaders::setStatus(image, kLeader, c.value);
            break;
        case Op::Employer:
            leaders::setEmployer(image, kLeader, c.value);
            break;
        case Op::Location:
            leaders::setLocation(image, kLeader, c.value);
            break;
        case Op::Profession:
            leaders::setProfession(image, kLeader, c.value);
            break;
        }
        // The leader is read back after the edit, so the view reflects the edited image.
        const auto l = w.leader(kLeader);
        EXPECT_EQ(l.get(L::kStatus), c.status2);
        EXPECT_EQ(l.get(L::kEmployer), c.employer2);
        EXPECT_EQ(l.get(L::kLocation), c.location2);
        // All three ships are compared, not only the ones a case touches, so an edit that writes a
        // stray commander fails.
        EXPECT_EQ(w.ship(w.falke).get(ShipRecord::kCommander), c.falke);
        EXPECT_EQ(w.ship(w.adler).get(ShipRecord::kCommander), c.adler);
        EXPECT_EQ(w.ship(w.kranich).get(ShipRecord::kCommander), c.kranich);
        EXPECT_EQ(w.star(w.sol).get(StarRecord::kColonyLeaders, 0), c.sol0);
        EXPECT_EQ(w.star(w.sol).get(StarRecord::kColonyLeaders, 1), c.sol1);
        EXPECT_EQ(w.star(w.tau).get(StarRecord::kColonyLeaders, 1), c.tau1);
        EXPECT_EQ(w.star(w.tau).get(StarRecord::kSpecial), c.tauSpecial);
        // Sol holds both players' colonies but no case puts a hero there, so its special must stay
        // 0 in every row.
        EXPECT_EQ(w.star(w.sol).get(StarRecord::kSpecial), 0) << "no edit marks Sol";
        // The message is streamed only when the expectation fails, so front() is called only on a
        // non-empty list.
        EXPECT_TRUE(leaders::danglingReferences(image).empty()) << leaders::danglingReferences(image).front();
    }
}

TEST(LeaderReferences, AssigningALeaderReleasesTheOneItDisplaces)
{
    struct Displace {
        const char* what;
        std::uint8_t profession;
        int otherEmployer; // of the leader already there
        int target;        // Adler (officers) or Sol (colony leaders)
        int otherStatus;   // afterwards
    };
    const Displace cases[] = {
        {"a ship's commander goes back to the pool", kOfficer, 0, 1, L::kOfficerPool},
        {"a system's colony leader goes back to the pool", kGovernor, 0, 0, L::kOfficerPool},
    };
    for (const Displace& c : cases) {
        SCOPED_TRACE(c.what);
        LeaderWorld w;
        // The other leader occupies the target first with employer 0, the same as leader 5, so the
        // target is a place leader 5 may take.
        constexpr int kOther = 9;
        w.place(kOther, c.profession, L::kAssigned, static_cast<std::int8_t>(c.otherEmployer),
            static_cast<std::int16_t>(c.target));
        // Leader 5 starts assigned but nowhere (-1), so setLocation is the only edit.
        w.place(kLeader, c.profession, L::kAssigned, 0, -1);
        leaders::setLocation(w.image(), kLeader, c.target);
        EXPECT_EQ(w.leader(kLeader).get(L::kLocation), c.target);
        EXPECT_EQ(w.leader(kOther).get(L::kLocation), -1);
        EXPECT_EQ(w.leader(kOther).get(L::kStatus), c.otherStatus);
        // The displaced leader keeps its employer; only its place and status change.
        EXPECT_EQ(w.leader(kOther).get(L::kEmployer), c.otherEmployer);
        EXPECT_TRUE(leaders::danglingReferences(w.image()).empty());
        // The target is a ship index for officers and a system index for colony leaders; byte 0 is
        // checked because the employer is 0.
        if (c.profession == kOfficer)
            EXPECT_EQ(w.ship(c.target).get(ShipRecord::kCommander), kLeader);
        else
            EXPECT_EQ(w.star(c.target).get(StarRecord::kColonyLeaders, 0), kLeader);
    }
}

TEST(LeaderReferences, ARecordNamingAnotherLeaderIsLeftAlone)
{
    LeaderWorld w;
    w.place(kLeader, kOfficer, L::kAssigned, 0, 0);
    // Falke is leader 5's ship, but its commander field now names leader 9, so sending leader 5 to
    // the pool must leave the field alone.
    w.ship(w.falke).set(ShipRecord::kCommander, 9); // the ship names somebody else
    leaders::setStatus(w.image(), kLeader, L::kOfficerPool);
    EXPECT_EQ(w.ship(w.falke).get(ShipRecord::kCommander), 9);

    w.place(6, kGovernor, L::kAssigned, 0, 0);
    // Player 0's Sol byte names leader 12, not leader 6.
    w.star(w.sol).set(StarRecord::kColonyLeaders, 0, 12);
    // Moving leader 6 to player 1 writes player 1's Sol byte, but player 0's byte stays 12 because
    // it names someone else.
    leaders::setEmployer(w.image(), 6, 1);
    EXPECT_EQ(w.star(w.sol).get(StarRecord::kColonyLeaders, 0), 12);
    EXPECT_EQ(w.star(w.sol).get(StarRecord::kColonyLeaders, 1), 6);

    // Two heroes on Tau: the first one leaving keeps the mark for the second.
    w.place(7, kOfficer, L::kLost, -1, 1);
    w.place(8, kGovernor, L::kLost, -1, 1);
    // Leader 7 leaves while leader 8 is still lost on Tau, so the hero mark stays. Once leader 8
    // leaves too, Tau shows its artefacts special again.
    leaders::setLocation(w.image(), 7, -1);
    EXPECT_EQ(w.star(w.tau).get(StarRecord::kSpecial), StarRecord::kSpecialHero);
    leaders::setLocation(w.image(), 8, -1);
    EXPECT_EQ(w.star(w.tau).get(StarRecord::kSpecial), StarRecord::kSpecialArtefacts);
}

TEST(LeaderReferences, AColonyLeaderWithoutAnEmployerWritesNoSystemByte)
{
    LeaderWorld w;
    // Employer -1 gives the colony leader no player byte to write on Sol.
    w.place(kLeader, kGovernor, L::kAssigned, -1, 0);
    // A copy of the image, compared byte for byte after both calls.
    const SaveImage before = w.image();
    leaders::setReference(w.image(), kLeader);
    leaders::clearReference(w.image(), kLeader);
    EXPECT_TRUE(w.image() == before) << "nothing is written for an employer outside 0..7";
    // backReference finds no record pointing at the leader.
    EXPECT_EQ(leaders::backReference(w.image(), kLeader).kind, leaders::RefKind::None);
}

TEST(LeaderReferences, IndicesFromACorruptImageAreNeverFollowed)
{
    struct Corrupt {
        const char* what;
        std::uint8_t profession;
        std::int8_t status;
        std::int8_t employer;
        std::int16_t location;
    };
    const Corrupt cases[] = {
        {"officer on ship 600", kOfficer, 1, 0, 600},
        {"officer on ship -7", kOfficer, 1, 0, -7},
        {"colony leader on system 72", kGovernor, 1, 0, 72},
        {"colony leader of player 9", kGovernor, 1, 9, 0},
        {"colony leader of player -100", kGovernor, 1, -100, 0},
        {"hero on system 30000", kGovernor, 5, -1, 30000},
        {"hero on a free system", kOfficer, 5, -1, 40},
        {"unknown profession", 7, 1, 0, 0},
        {"unknown status", kOfficer, 3, 0, 0},
    };
    for (const Corrupt& c : cases) {
        SCOPED_TRACE(c.what);
        LeaderWorld w;
        // The fields are written directly rather than through place, so the record keeps the
        // corrupt values exactly as given.
        const RecordRef<L> l = w.leader(kLeader);
        l.set(L::kProfession, c.profession);
        l.set(L::kStatus, c.status);
        l.set(L::kEmployer, c.employer);
        l.set(L::kLocation, c.location);
        const SaveImage before = w.image();
        leaders::setReference(w.image(), kLeader);
        leaders::clearReference(w.image(), kLeader);
        // Neither function writes anything for any of these records.
        EXPECT_TRUE(w.image() == before);
        // Runs every status the page offers, then the other three edits and cleanUp. The test asks
        // only that none of these calls follows a bad index, and that the leader's locations list
        // still starts with index -1.
        for (int s : {-2, -1, 0, 1, 4, 5})
            leaders::setStatus(w.image(), kLeader, s);
        leaders::setEmployer(w.image(), kLeader, 1);
        leaders::setLocation(w.image(), kLeader, 0);
        leaders::setProfession(w.image(), kLeader, 1);
        leaders::cleanUp(w.image());
        EXPECT_EQ(leaders::locations(w.image(), kLeader).entries.front().index, -1);
    }
    // Out-of-range leaders are no leaders.
    LeaderWorld w;
    const SaveImage before = w.image();
    // Leaders -1 and 67 lie just outside the 0..66 range the script reports; 1000 lies far beyond
    // it.
    for (int leader : {-1, 67, 1000}) {
        leaders::setStatus(w.image(), leader, 1);
        leaders::setLocation(w.image(), leader, 0);
        leaders::setReference(w.image(), leader);
        leaders::clearReference(w.image(), leader);
        leaders::toggleSkill(w.image(), leader, 0);
    }
    EXPECT_TRUE(w.image() == before);
}

TEST(LeaderReferences, ALostShipTakesItsCommanderOffIt)
{
    LeaderWorld w;
    w.place(kLeader, kOfficer, L::kAssigned, 0, 0);
    // Releasing Falke clears its commander field and sends the officer on it to the pool with no
    // location.
    leaders::releaseShip(w.image(), w.falke);
    EXPECT_EQ(w.ship(w.falke).get(ShipRecord::kCommander), -1);
    EXPECT_EQ(w.leader(kLeader).get(L::kLocation), -1);
    EXPECT_EQ(w.leader(kLeader).get(L::kStatus), L::kOfficerPool);
    EXPECT_TRUE(leaders::danglingReferences(w.image()).empty());
}

TEST(LeaderReferences, DanglingReferencesAreReported)
{
    LeaderWorld w;
    // A fresh world holds no dangling reference.
    EXPECT_TRUE(leaders::danglingReferences(w.image()).empty());
    w.leader(3).set(L::kStatus, L::kDead);
    w.ship(w.adler).set(ShipRecord::kCommander, 3);        // leader 3 is dead
    w.star(w.tau).set(StarRecord::kColonyLeaders, 1, 200); // no leader 200
    w.place(kLeader, kOfficer, L::kAssigned, 0, 0);
    w.ship(w.falke).set(ShipRecord::kCommander, -1); // the officer's ship forgot him
    // Three are reported: Adler names dead leader 3, Tau's player-1 byte names leader 200, which
    // does not exist, and leader 5 claims Falke, which no longer names him.
    EXPECT_EQ(leaders::danglingReferences(w.image()).size(), 3u);
}

} // namespace
} // namespace kesr
