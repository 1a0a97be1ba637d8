/*
 * Supplies the starting images for page tests: a two-player save from the image builder, or a demo
 * save handed to openInHub.
 */
#include "gui/PageFixture.h"

#include "DemoGame.h"
#include "hub/Hub.h"

namespace kesr::test {

// Player 0 is Anna's Volk and player 1 is Bert's Horde, in the order the builder's player calls
// are made.
ImageBuilder PageFixture::twoCivilizations()
{
    ImageBuilder b;
    b.setSaveName("Testspiel");
    b.player("Anna", "Volk");
    b.player("Bert", "Horde");
    return b;
}

void PageFixture::openDemo(int slot)
{
    state.image = demo::makeDemoSave(slot);
    openInHub(state);
}

} // namespace kesr::test
