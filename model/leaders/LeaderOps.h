#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bounded.h"
#include "core/Questions.h"
#include "core/SaveImage.h"
#include "leaders/LeaderSkills.h"

namespace kesr::leaders {

inline constexpr int kLeaders = 67;
inline constexpr int kShipOfficer = 0;
inline constexpr int kColonyLeader = 1;
inline constexpr int kPortraits = 67;
inline constexpr int kStatusEntries = 6;
inline constexpr int kMaxTurns = 30; // a waiting leader shows 30 - the stored turns

// The statuses the status combo offers, entry by entry.
inline constexpr std::array<int, kStatusEntries> kStatusByEntry = {-2, -1, 0, 1, 4, 5};
// The combo entry of a status, -1 for a byte no entry shows.
int statusEntry(int status);
// Whether a status counts for its employer's totals: pool, assigned, waiting.
bool countsForEmployer(int status);

// What the page shows of one leader, read as stored.
struct Profile {
    std::string name; // display characters (Windows-1252)
    std::string title;
    int profession = 0;
    int experience = 0;
    int level = 0; // rank 0..4
    int portrait = 0;
    int hireCost = 0;
    int location = -1;
    int turns = 0; // as stored
    int status = -1;
    int employer = -1;
};
Profile profile(const SaveImage& image, int leader);

// The turns a leader shows: a waiting leader (status 4) counts down from 30.
int shownTurns(int status, int storedTurns);

// Ship officers and colony leaders of `player` counted for it (status 0, 1 or 4).
struct Totals {
    int officers = 0;
    int colonyLeaders = 0;
};
Totals totals(const SaveImage& image, int player);

// Which controls a status opens for editing, and what the turns mean.
enum class TurnsMeaning { None, Arrival, Waiting };
struct Enabling {
    bool employer = false;
    bool hireCost = false;
    bool turns = false;
    bool location = false;
    TurnsMeaning turnsMeaning = TurnsMeaning::None;
};
Enabling enabling(int status);

// The places a leader may be sent to: entry 0 is "no choice" (index -1), then the
// employer's ships (an assigned officer) or star systems (assigned colony
// leaders: only those where the employer holds a colony).
struct LocationEntry {
    int index = -1;
    std::string name; // display characters; empty for entry 0
};
struct LocationList {
    bool ships = false;
    std::vector<LocationEntry> entries;
    int selected = 0; // the entry of the leader's location, 0 when none matches
};
LocationList locations(const SaveImage& image, int leader);

// ---- edits; each does nothing for an index outside the table or a value no
// control offers.

// A new status: the reference goes, the location is cleared, the turns turn
// around when the leader starts or stops waiting (staying within 0..30).
void setStatus(SaveImage& image, int leader, int status);
// A new employer (-1 none, else a player of the save). An assigned leader keeps
// its post when the post is open to the new employer (the reference moves with
// it), and loses it otherwise.
void setEmployer(SaveImage& image, int leader, int player);
// Sends an assigned or lost leader to an entry's place (-1 for none); a place
// the location list does not offer is refused.
void setLocation(SaveImage& image, int leader, int location);
// A new profession: the skills of the old profession go; an assigned leader loses its post.
void setProfession(SaveImage& image, int leader, int profession);
// Rank k sets the experience to its threshold.
void setRank(SaveImage& image, int leader, int level);
void setPortrait(SaveImage& image, int leader, int portrait);

enum class TextField { Name, Title };
void commitText(SaveImage& image, int leader, TextField field, std::string_view text);

enum class Number { HireCost, Turns, Experience };
// Typed numbers through the bounded-number rule: hire cost 0..127, experience
// 0..9999, turns 1..30 shown (stored 30 - value) while waiting and 0..127 otherwise.
BoundedResult commitNumber(SaveImage& image, int leader, Number number, std::string_view text);

// Skills.
void setSkill(SaveImage& image, int leader, int bit, bool on);
void toggleSkill(SaveImage& image, int leader, int bit);
void setAllSkills(SaveImage& image, int leader);
void clearSkills(SaveImage& image, int leader);
// The skill bytes (and the byte stored with them) as they stand in `backup`.
void restoreSkills(SaveImage& image, int leader, const SaveImage& backup);

// The portrait strip: three cells 56 pixels apart from portrait `position`.
inline constexpr int kPortraitCell = 56;
inline constexpr int kLastStripPosition = 65;
struct PortraitPick {
    int portrait = -1; // -1: nothing picked
    int position = 0;  // the strip's position afterwards
};
PortraitPick pickPortrait(int position, int x);
// A scroll position kept within the strip.
int stripPosition(int position);

// "Alle freigeben": after a confirmation every leader but the dead and the lost
// loses its employer, location and turns and becomes available; the references
// of the freed leaders go. Returns whether it was done.
inline constexpr int kReleaseAllQuestion = 4000;
inline constexpr int kReleaseAllCaption = 1995;
bool releaseAll(SaveImage& image, Questions& questions);

// The tidying of OK and Apply: every leader's status, employer, location and
// turns agree with each other afterwards, and the references follow.
void cleanUp(SaveImage& image);

} // namespace kesr::leaders
