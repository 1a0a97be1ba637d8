#pragma once

// Busts of the thirteen alien peoples of our galaxy. The race portraits show each people in its
// usual look; the leader portraits and spy icons vary the same designs.

#include <cstdint>

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace kesr::art {

enum class Outfit { Plain, Badge, Epaulettes, Sash, Pendant, HighCollar };
enum class Trinket { None, EyePatch, Monocle, Circlet, Scar, Cap };

struct AlienLook {
    int species = 0; // 0..12
    QColor skin;
    QColor accent; // eyes, glows, markings
    QColor outfit;
    QColor backdrop; // backdrop colour; the painter shades it
    Outfit outfitStyle = Outfit::Plain;
    Trinket trinket = Trinket::None; // what sets an individual apart
    double headScale = 1.0;          // small changes between individuals
    std::uint32_t seed = 0;          // spots, plates and other markings
};

// The usual look of a people, as on the race portraits.
AlienLook raceLook(int species);

// Paints the bust into rect (any size; the design is made for 58 x 64).
void paintAlien(QPainter& painter, const QRectF& rect, const AlienLook& look);

// Just the head, as a hooded agent shows it (the spy icons): hood and mask over the race's face.
void paintAgent(QPainter& painter, const QRectF& rect, const AlienLook& look);

} // namespace kesr::art
