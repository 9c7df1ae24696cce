// The window for the cursor tests: the cursor options set as a click sets
// them, and the cursor files they open.
#pragma once

#include "WindowFixture.h"

namespace morvane::test {

class CursorWindowFixture : public WindowFixture {
protected:
    void SetCursors(bool on) {
        form->CheckBox7->SetChecked(on);
        form->CheckBox7Click(form->CheckBox7);
    }
    // The preview's "Hot spot" and "Play" boxes, as a click sets them.
    void SetHotSpotMark(bool on) {
        form->CheckBox8->SetChecked(on);
        form->CheckBox8Click(form->CheckBox8);
    }
    void SetPlaying(bool on) {
        form->CheckBox9->SetChecked(on);
        form->CheckBox9Click(form->CheckBox9);
    }

    // A .cur file of one 32 × 32 cursor of one colour.
    static testing::Bytes SolidCursor(std::uint32_t colour, std::uint16_t hotX,
                                      std::uint16_t hotY) {
        return testing::BuildCur(
            {{testing::EntryFor(testing::MakeDib(testing::SolidDib(32, 32, 32, colour))), hotX,
              hotY}});
    }

    // An animated cursor of two such frames: `first` for 6 jiffies, then
    // `second` for 12, both with their hot spot at (hot, hot).
    static testing::Bytes TwoFrameAnimation(std::uint32_t first, std::uint32_t second,
                                            std::uint16_t hot) {
        testing::AniSpec spec;
        for (const std::uint32_t colour : {first, second}) {
            spec.frames.push_back(SolidCursor(colour, hot, hot));
        }
        spec.rates = {6, 12};
        return testing::BuildAni(spec);
    }
};

} // namespace morvane::test
