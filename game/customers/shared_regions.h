#pragma once
// Regions two customers share because they share the pictures the regions
// follow: the third and fourth customers borrow foam and cream pictures.

#include <array>

#include "game/customers/customer.h"

namespace game::regions {

// The first customer's foam, which the fourth one borrows.
inline constexpr std::array<Insets, kMaxWashParts> kFirstFoam{{
    {410, 380, -520, -990},
    {360, 300, -520, -1020},
    {270, 280, -520, -1020},
    {230, 350, -520, -990},
}};
// The second customer's foam, which the third one borrows.
inline constexpr std::array<Insets, kMaxWashParts> kSecondFoam{{
    {400, 380, -510, -990},
    {330, 280, -510, -1010},
    {250, 380, -510, -990},
}};

// The customers with four hair layers share their layout, and every
// customer's head catches the comb in the same place.
inline constexpr std::array<Insets, kMaxHairLayers> kFourLayerHair{{
    {470, 330, -450, -1000},
    {400, 280, -450, -1015},
    {300, 280, -450, -1020},
    {300, 310, -450, -1000},
}};
inline constexpr Insets kCombedHead{240, 320, -430, -850};

// The first customer's cream areas, which the fourth one shares.
inline constexpr std::array<Insets, kMaxShaveRegions> kFirstCream{{
    {410, 390, -520, -990},
    {360, 310, -520, -1020},
    {270, 290, -520, -1020},
    {230, 360, -520, -990},
}};

constexpr RectRef beard(int index) { return {RectKind::beard, index}; }
constexpr RectRef cream(int index) { return {RectKind::cream, index}; }

}  // namespace game::regions
