/*
 * Carries out the repairs a check marks repairable, in stages that each run checkImage again on
 * the image as the stage before left it: player capitals first, then splinter marks and orphan
 * planets, then compaction of the star and planet tables, and the capital markers last. Each
 * change is recorded as a Repair carrying its English line. repairWithUndo wraps the stages by
 * copying the image first and keeping the byte runs that differ afterwards; canUndoRepair and
 * undoRepair check and put back exactly those runs.
 */
#include "hub/Check.h"

#include <string>
#include <utility>

#include "core/TakeBack.h"
#include "hub/CheckTexts.h"
#include "records/ColonyRecord.h"
#include "records/ImageOps.h"
#include "records/ImageRecord.h"
#include "records/PlanetRecord.h"
#include "records/PlayerRecord.h"
#include "records/StarRecord.h"

namespace kesr {

namespace {

// The English line gets the table and index in front, except for the galaxy entry; player 1
// cleared gives "player 1: capital set to none".
void addRepair(std::vector<Repair>& done, RepairKind kind, std::string table, int index)
{
    std::string text = repairTextOf(kind).english;
    if (table != "galaxy")
        text = table + " " + std::to_string(index) + ": " + text;
    done.push_back({kind, std::move(table), index, std::move(text)});
}

// True only for a finding of kind `p` that the check marked repairable.
bool repairs(const Finding& f, Problem p) { return f.repairable && f.problem == p; }

} // namespace

std::vector<Repair> applyRepairs(SaveImage& image)
{
    std::vector<Repair> done;
    // Each stage looks at the image as the stage before left it; the capital markers
    // come last, when the capitals and the planet table have settled.
    for (const Finding& f : checkImage(image).findings) {
        if (f.repairable && f.table == "player" && f.field == "capital") {
            // Not through the page's capital choice: that would clear the marker of the
            // colony the bad capital names, which may be another civilization's own capital.
            record<PlayerRecord>(image, f.index).set(PlayerRecord::kCapital, -1);
            addRepair(done, RepairKind::CapitalCleared, "player", f.index);
        }
    }
    // Checked again because clearing capitals can change which splinter and planet findings the
    // image yields.
    for (const Finding& f : checkImage(image).findings) {
        if (repairs(f, Problem::SplinterMarkWithoutSpecial) || repairs(f, Problem::SecondSplinterMark)) {
            record<PlanetRecord>(image, f.index).set(PlanetRecord::kSpecial, StarRecord::kSpecialNone);
            addRepair(done, RepairKind::SplinterMarkCleared, "planet", f.index);
        } else if (repairs(f, Problem::OrphanPlanet)) {
            // The whole record is zeroed, not one field.
            record<PlanetRecord>(image, f.index).zero();
            addRepair(done, RepairKind::OrphanPlanetCleared, "planet", f.index);
        }
    }
    // The counts are read before and again after compaction; only a change in either records a
    // TablesCompacted repair.
    const auto single = record<ImageRecord>(std::as_const(image));
    const std::int16_t stars = single.get(ImageRecord::kStarCount);
    const std::int16_t planets = single.get(ImageRecord::kPlanetCount);
    compactStars(image, false);
    compactPlanets(image, false);
    if (single.get(ImageRecord::kStarCount) != stars || single.get(ImageRecord::kPlanetCount) != planets)
        addRepair(done, RepairKind::TablesCompacted, "galaxy", 0);
    for (const Finding& f : checkImage(image).findings) {
        const bool stray = repairs(f, Problem::CapitalMarkerStray);
        if (stray || repairs(f, Problem::CapitalMarkerMissing)) {
            // A stray marker is set to 0, a missing one to 1.
            record<ColonyRecord>(image, f.index).set(ColonyRecord::kCapitalMarker, stray ? 0 : 1);
            addRepair(done, stray ? RepairKind::CapitalMarkerCleared : RepairKind::CapitalMarkerSet, "colony", f.index);
        }
    }
    return done;
}

std::vector<std::string> repairImage(SaveImage& image)
{
    std::vector<std::string> lines;
    for (Repair& r : applyRepairs(image))
        lines.push_back(std::move(r.text));
    return lines;
}

RepairStep repairWithUndo(SaveImage& image)
{
    // A full copy taken before any change, so `differences` lists just the bytes the repairs
    // changed.
    const SaveImage before = image;
    RepairStep step;
    step.repairs = applyRepairs(image);
    step.runs = differences(before, image);
    return step;
}

bool canUndoRepair(const SaveImage& image, const RepairStep& step) { return runsStand(image, step.runs); }

bool undoRepair(SaveImage& image, const RepairStep& step) { return takeBackRuns(image, step.runs); }

} // namespace kesr
