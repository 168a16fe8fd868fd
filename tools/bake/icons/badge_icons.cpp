// The menu bundle's drawn pictures: a badge for each league rank, the coins of the balances and rewards and the gems of
// the bank's gold; and the atlas of the mission kinds' pictures and the top list's medals.
#include <fmt/format.h>

#include <array>
#include <functional>

#include "engine/assets/content.h"
#include "engine/base/text.h"
#include "engine/scene/codec.h"
#include "game/core/items/item_descriptors.h"
#include "tools/bake/bake_step.h"
#include "tools/bake/file_formats.h"
#include "tools/bake/icons/item_icons.h"

namespace velk::bake {
namespace {

constexpr int kSize = 128;
// Sample points along each side of a pixel, so 16 in all. They smooth the edges, as the shapes
// themselves have hard ones.
constexpr int kSamples = 4;

using Shape = std::function<engine::Vec4(engine::Vec2)>;  // premultiplied colour at a point of the unit square

// Works on all four channels at once because the colours are premultiplied. An opaque top hides
// the bottom; a top of alpha 0.9 lets a tenth through, and over an opaque bottom the alpha comes
// to 0.9 + 0.1 = 1.
engine::Vec4 Over(engine::Vec4 top, engine::Vec4 bottom) { return top + bottom * (1 - top.w); }

// The colour's own alpha is not read, so shading a colour by a factor, as the shapes do, cannot
// change how much it covers.
engine::Vec4 Solid(engine::Color c, float alpha = 1) { return {c.r * alpha, c.g * alpha, c.b * alpha, alpha}; }

IconPixels Pixels(const Shape& shape) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            engine::Vec4 sum{0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the middle of their cells: the first of the picture is at
                    // 0.125 of a pixel, not on its border.
                    engine::Vec2 p{(x + (sx + 0.5f) / kSamples) / kSize, (y + (sy + 0.5f) / kSamples) / kSize};
                    sum += shape(p);
                }
            sum /= float(kSamples * kSamples);
            // PNG stores colour that is not multiplied by alpha, so the average is divided back. A
            // pixel half covered with white averages 0.5 in each channel and becomes full white at
            // alpha 0.5. The test avoids dividing by zero where nothing was drawn.
            engine::Vec3 color = sum.w > 0 ? engine::Vec3(sum) / sum.w : engine::Vec3{0};
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
            // The clamp is needed: highlights multiply a colour by more than 1, and gold's red is
            // already at 255.
            for (float channel : {color.r, color.g, color.b, sum.w})
                *out++ = static_cast<std::uint8_t>(std::lrint(std::clamp(channel, 0.f, 1.f) * 255));
        }
    return {{kSize, kSize}, std::move(rgba)};
}

std::string Draw(const Shape& shape) {
    IconPixels pixels = Pixels(shape);
    return EncodePng(pixels.size, pixels.rgba);
}

// The distance of p outside a hexagon with a point up, of that radius about the centre; negative inside.
float Hexagon(engine::Vec2 p, float radius) {
    // Folding the point into one quadrant lets two side directions stand for six sides. The radius
    // reaches the middle of a side; the corners lie farther out.
    engine::Vec2 q = glm::abs(p - engine::Vec2{0.5f});
    return std::max(q.x * 0.866f + q.y * 0.5f, q.y) - radius;
}

float Segment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    engine::Vec2 ab = b - a;
    // Clamping t makes points beyond an end measure to that end. For a segment from (0.5, 0.2) to
    // (0.5, 0.8), the point (0.5, 0.9) gets t = 1 and the distance 0.1. The ends must differ, or
    // this divides by zero.
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
    return glm::length(p - (a + ab * t));
}

const engine::Color kEdge{0.055f, 0.078f, 0.125f, 1};

// Expects lower case. Any other kind, not just silver, gets the silver colour.
engine::Color Metal(std::string_view kind) {
    if (kind == "gold") return engine::Color::FromBytes(255, 184, 28);
    if (kind == "diamond") return engine::Color::FromBytes(111, 214, 255);
    return engine::Color::FromBytes(201, 209, 220);
}

// A hexagon of the league's metal with one to four chevrons of the rank within the league.
Shape Badge(engine::Color metal, int chevrons) {
    return [metal, chevrons](engine::Vec2 p) {
        engine::Vec4 color{0};
        // Centres the stack on 0.5, each chevron being 0.1 high: one runs from 0.45 to 0.55, four
        // from 0.285 to 0.715.
        float spacing = 0.11f, top = 0.5f - spacing * (chevrons - 1) / 2.f - 0.05f;
        for (int i = 0; i < chevrons; ++i) {
            float y = top + spacing * i;
            float d = std::min(Segment(p, {0.32f, y}, {0.5f, y + 0.1f}), Segment(p, {0.5f, y + 0.1f}, {0.68f, y}));
            if (d < 0.035f) color = Over(color, Solid(kEdge));
        }
        float shine = 0.82f + 0.3f * (0.5f - p.y);
        // The chevrons are already in `color`, so the body goes underneath them. The tests run
        // from the smallest hexagon outwards, which leaves the larger ones only a rim each.
        if (Hexagon(p, 0.36f) < 0)
            color = Over(color, Solid(metal * shine));
        else if (Hexagon(p, 0.43f) < 0)
            color = Over(color, Solid(metal * 0.62f));
        else if (Hexagon(p, 0.47f) < 0)
            color = Over(color, Solid(kEdge, 0.9f));
        return color;
    };
}

Shape Coin(engine::Color metal, engine::Vec2 centre, float radius) {
    // Captures by copy, since the returned shape is called long after the arguments are gone.
    return [=](engine::Vec2 p) {
        // Stretching the vertical distance flattens the coin: its height is its width divided by
        // 1.15.
        float d = glm::length((p - centre) * engine::Vec2{1, 1.15f});
        // From the centre outwards: the face, a darker groove, the rim and a dark outline. The
        // term with centre.y lightens the upper half and darkens the lower.
        if (d < radius * 0.62f) return Solid(metal * (0.9f + 0.25f * (centre.y - p.y) / radius));
        if (d < radius * 0.72f) return Solid(metal * 0.7f);
        if (d < radius) return Solid(metal * (0.95f + 0.2f * (centre.y - p.y) / radius));
        if (d < radius + 0.04f) return Solid(kEdge, 0.9f);
        return engine::Vec4{0};
    };
}

// Piles of coins of one metal, the silver for rewards that grow.
Shape Pile(int coins, engine::Color metal) {
    return [coins, metal](engine::Vec2 p) {
        engine::Vec4 color{0};
        // Goes from the highest coin to the lowest and lays each over the result so far, so the
        // lowest ends up in front.
        for (int i = coins - 1; i >= 0; --i) {
            // The comparison counts as 0 or 1: a single coin stays in the middle, while several
            // alternate between 0.38 and 0.62. Each is 0.09 above the one before.
            engine::Vec2 centre{0.5f + (i % 2 == 0 ? -0.12f : 0.12f) * (coins > 1), 0.66f - 0.09f * i};
            color = Over(Coin(metal, centre, 0.22f)(p), color);
        }
        return color;
    };
}

constexpr int kBankRows = 6;

// Whether p lies in a cut gem of that size about the centre: a crown wider below, over a pavilion to a point.
bool InGem(engine::Vec2 p, engine::Vec2 centre, float size) {
    // In units of the gem's size, so the gem runs from -0.5 at the top to 0.5 at its point.
    engine::Vec2 q = (p - centre) / size;
    if (q.y < -0.5f || q.y > 0.5f) return false;
    // The half width grows from 0.3 at the top to 0.5 at -0.15, where the line below takes over at
    // the same 0.5 and narrows to 0 at the point.
    if (q.y < -0.15f) return std::abs(q.x) <= 0.3f + (q.y + 0.5f) / 0.35f * 0.2f;
    return std::abs(q.x) <= 0.5f * (0.5f - q.y) / 0.65f;
}

// A gem of the gold's colour, as the balances draw gold: a light crown, and a pavilion lit on its right.
Shape Gem(engine::Color metal, engine::Vec2 centre, float size) {
    return [=](engine::Vec2 p) {
        if (InGem(p, centre, size)) {
            float y = (p.y - centre.y) / size;
            if (y < -0.15f) return Solid(metal * 1.1f);
            return Solid(metal * (p.x > centre.x ? 0.95f : 0.72f));
        }
        // A slightly larger gem tested second: only the band around the first one is left to
        // become the outline.
        if (InGem(p, centre, size * 1.14f)) return Solid(kEdge, 0.9f);
        return engine::Vec4{0};
    };
}

// Piles of gems for the bank's rows: gold is drawn as a gem wherever the game shows it.
Shape GemPile(int gems, engine::Color metal) {
    return [gems, metal](engine::Vec2 p) {
        engine::Vec4 color{0};
        for (int i = gems - 1; i >= 0; --i) {
            // Six gems reach up to a centre of 0.24. With its outline the top one ends at about
            // 0.035, still inside the picture.
            engine::Vec2 centre{0.5f + (i % 2 == 0 ? -0.13f : 0.13f) * (gems > 1), 0.64f - 0.08f * i};
            color = Over(Gem(metal, centre, 0.36f)(p), color);
        }
        return color;
    };
}

// A bolt of the accent's colour, for the special item that doubles weapon experience.
Shape Bolt() {
    // The outline in order, closed from the last corner to the first. Being static, it can be used
    // by the lambda below without a capture.
    static constexpr std::array<engine::Vec2, 7> kCorners{{{0.60f, 0.08f},
                                                           {0.30f, 0.54f},
                                                           {0.49f, 0.54f},
                                                           {0.40f, 0.92f},
                                                           {0.72f, 0.42f},
                                                           {0.53f, 0.42f},
                                                           {0.66f, 0.08f}}};
    return [](engine::Vec2 p) {
        bool inside = false;
        float edge = 1;
        // j trails one corner behind i and starts at the last, so the closing side is covered as
        // well.
        for (std::size_t i = 0, j = kCorners.size() - 1; i < kCorners.size(); j = i++) {
            engine::Vec2 a = kCorners[i], b = kCorners[j];
            // Even-odd rule: each side that crosses the horizontal line through p to the right of
            // p flips `inside`. The first condition also rules out level sides, for which the
            // division would be by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            engine::Vec2 ab = b - a;
            float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f);
            edge = std::min(edge, glm::length(p - (a + ab * t)));
        }
        engine::Color accent = engine::Color::FromBytes(255, 184, 28);
        // `edge` is the distance to the nearest side, with no sign, so the dark outline below
        // covers 0.025 on both sides of the border.
        if (inside && edge > 0.025f) return Solid(accent * (0.95f + 0.3f * (0.5f - p.y)));
        if (edge < 0.025f) return Solid(kEdge, 0.9f);
        return engine::Vec4{0};
    };
}

// A five-pointed star of the accent's colour, for experience.
Shape Star() {
    return [](engine::Vec2 p) {
        engine::Vec2 d = p - engine::Vec2{0.5f, 0.53f};
        // Zero points straight up, since y grows downwards, and the angle grows clockwise.
        float angle = std::atan2(d.x, -d.y);
        float sector = engine::kPi * 2 / 5;
        // 0 at a point of the star and 1 midway between two points. Straight up, 360 + 36 degrees
        // modulo 72 leaves 36, less 36 is 0, and the radius is 0.42; at 36 degrees the remainder
        // is 0, which gives 1 and the radius 0.2. Adding a full turn keeps fmod's argument from
        // going negative.
        float within = std::abs(std::fmod(angle + engine::kPi * 2 + sector / 2, sector) - sector / 2) / (sector / 2);
        float radius = 0.2f + 0.22f * (1 - within);  // from the inner corners out to the points
        float r = glm::length(d);
        engine::Color accent = engine::Color::FromBytes(255, 184, 28);
        if (r < radius - 0.03f) return Solid(accent * (0.95f + 0.3f * (0.5f - p.y)));
        if (r < radius + 0.02f) return Solid(kEdge, 0.9f);
        return engine::Vec4{0};
    };
}

void BakeBadges(const std::string& name) {
    // The step is called for the files of the whole catalogues folder, and just this one leads to
    // pictures.
    if (name != "catalogues/rating_ranks") return;
    const engine::Value* ranks = engine::FindContent(name);
    if (!ranks) return;
    std::string folder(kMenuIconFolder);
    std::string league;
    int inLeague = 0, index = 0;
    for (const engine::Value& rank : (*ranks)["reward"].AsArray()) {
        std::string kind = engine::ToLower(rank["ratingType"].AsText());
        // Counts ranks in a row of the same league: silver, silver, gold gives 1, 2, 1. The ranks
        // of a league must therefore stand together in the file.
        inLeague = kind == league ? inLeague + 1 : 1;
        league = kind;
        // The file number runs on across the leagues, whereas the chevrons start again in each and
        // stop at four.
        WriteBaked(fmt::format("{}rank_{}.png", folder, index++), Draw(Badge(Metal(kind), std::min(inLeague, 4))));
    }
    // From here on the pictures do not depend on the ranks. They are written along with them, so
    // they appear once, when that catalogue is baked.
    WriteBaked(folder + "coin_silver.png", Draw(Coin(Metal("silver"), {0.5f, 0.5f}, 0.4f)));
    WriteBaked(folder + "coin_gold.png", Draw(Coin(Metal("gold"), {0.5f, 0.5f}, 0.4f)));
    WriteBaked(folder + "experience.png", Draw(Star()));
    WriteBaked(folder + "spec_4.png", Draw(Bolt()));
    // File numbers start at 0, one below the number of coins; the gems after it do the same.
    for (int coins = 1; coins <= 5; ++coins)
        WriteBaked(fmt::format("{}money_{}.png", folder, coins - 1), Draw(Pile(coins, Metal("silver"))));
    for (int gems = 1; gems <= kBankRows; ++gems)
        WriteBaked(fmt::format("{}bank_{}.png", folder, gems - 1), Draw(GemPile(gems, Metal("gold"))));
}

const engine::Color kAccent = engine::Color::FromBytes(255, 184, 28);
const engine::Color kPanel = engine::Color::FromBytes(26, 35, 51);

// The distance outside a box given by its centre and half its size, negative inside. With a half
// size of (0.2, 0.1), the centre gives -0.1 and a point 0.3 to its right gives 0.1.
float Box(engine::Vec2 p, engine::Vec2 centre, engine::Vec2 half) {
    engine::Vec2 q = glm::abs(p - centre) - half;
    return glm::length(glm::max(q, engine::Vec2{0})) + std::min(std::max(q.x, q.y), 0.f);
}

// Never negative: it is the distance to the circle's line itself. Callers subtract half the
// thickness they want, so taking off 0.035 gives a band 0.07 wide.
float Ring(engine::Vec2 p, engine::Vec2 centre, float radius) { return std::abs(glm::length(p - centre) - radius); }

// A mark of the accent on a round badge of the panel's colour with a light rim; `mark` is the distance outside it.
Shape MissionBadge(std::function<float(engine::Vec2)> mark) {
    return [mark = std::move(mark)](engine::Vec2 p) {
        float centre = glm::length(p - engine::Vec2{0.5f});
        if (centre > 0.47f) return engine::Vec4{0};
        if (centre > 0.43f) return Solid(kAccent * 0.7f);
        // Only the sign of the mark counts. The marks below can thus join parts with min,
        // intersect them with max and cut by negating, even where the result is no longer a true
        // distance.
        if (mark(p) < 0) return Solid(kAccent * (0.95f + 0.3f * (0.5f - p.y)));
        return Solid(kPanel);
    };
}

float Door(engine::Vec2 p) {
    float frame = Box(p, {0.46f, 0.52f}, {0.16f, 0.24f});
    // Negated, so that the max below cuts this opening out of the frame and leaves the posts, the
    // lintel and a thin sill.
    float inside = -Box(p, {0.46f, 0.54f}, {0.11f, 0.2f});
    float arrow =
        std::min(Segment(p, {0.56f, 0.5f}, {0.76f, 0.5f}),
                 std::min(Segment(p, {0.76f, 0.5f}, {0.69f, 0.43f}), Segment(p, {0.76f, 0.5f}, {0.69f, 0.57f})));
    return std::min(std::max(frame, inside), arrow - 0.03f);
}

float Shield(engine::Vec2 p) {
    float top = Box(p, {0.5f, 0.37f}, {0.19f, 0.11f});
    // Narrows from a half width of 0.19 at y = 0.48, where the box above ends with the same width,
    // to a point at 0.76.
    float below =
        std::max(std::abs(p.x - 0.5f) - 0.19f * (1 - (p.y - 0.48f) / 0.28f), std::max(0.48f - p.y, p.y - 0.76f));
    return std::min(top, below);
}

float Crosshair(engine::Vec2 p) {
    float ring = Ring(p, {0.5f, 0.5f}, 0.2f) - 0.035f;
    float cross = std::min(Segment(p, {0.5f, 0.2f}, {0.5f, 0.8f}), Segment(p, {0.2f, 0.5f}, {0.8f, 0.5f})) - 0.03f;
    // The negated circle cuts a hole of radius 0.07 from the middle of the cross.
    return std::min(ring, std::max(cross, -(glm::length(p - engine::Vec2{0.5f}) - 0.07f)));
}

float Magnifier(engine::Vec2 p) {
    return std::min(Ring(p, {0.44f, 0.44f}, 0.15f) - 0.04f, Segment(p, {0.55f, 0.55f}, {0.72f, 0.72f}) - 0.05f);
}

float Hourglass(engine::Vec2 p) {
    // Mirrors the lower half onto the upper. The glass widens from 0.04 at the waist to about 0.2
    // at its ends, where the caps overlap it.
    float y = std::abs(p.y - 0.5f);
    float width = 0.04f + y * 0.75f;
    float glass = std::max(std::abs(p.x - 0.5f) - width, y - 0.22f);
    float caps = std::min(Box(p, {0.5f, 0.26f}, {0.2f, 0.03f}), Box(p, {0.5f, 0.74f}, {0.2f, 0.03f}));
    return std::min(glass, caps);
}

// A ring with two hands, one pointing up and a shorter one pointing right, both scaled with the
// radius.
float Clock(engine::Vec2 p, engine::Vec2 centre, float radius) {
    float hands = std::min(Segment(p, centre, centre + engine::Vec2{0, -radius * 0.6f}),
                           Segment(p, centre, centre + engine::Vec2{radius * 0.5f, 0}));
    return std::min(Ring(p, centre, radius) - 0.025f, hands - 0.022f);
}

float Waves(engine::Vec2 p) {
    float bars = 1;
    // The centre rises by as much as half the height grows, so the three bars stand on one line at
    // 0.7 while their heights are 0.16, 0.28 and 0.4.
    for (int i = 0; i < 3; ++i)
        bars = std::min(bars, Box(p, {0.34f + 0.16f * i, 0.62f - 0.06f * i}, {0.05f, 0.08f + 0.06f * i}));
    return bars;
}

// The mission kinds, from 1: reach the exit, hold out, kill, find, find in time, kill in time, reach the exit in
// time, survive the waves.
std::vector<Shape> MissionKinds() {
    auto timed = [](std::function<float(engine::Vec2)> mark) {
        return [mark = std::move(mark)](engine::Vec2 p) {
            // Maps the picture's point back into the mark's own space, which draws the mark at 0.8
            // of its size around (0.42, 0.42) and leaves room for the clock at the lower right.
            // The point (0.42, 0.42) reads the mark's centre, (0.74, 0.42) reads (0.9, 0.5).
            engine::Vec2 shrunk = (p - engine::Vec2{0.42f, 0.42f}) / 0.8f + engine::Vec2{0.5f, 0.5f};
            return std::min(mark(shrunk), Clock(p, {0.68f, 0.68f}, 0.1f));
        };
    };
    // The order is part of the result: BakeMissionIcons names each picture by its place here plus
    // one.
    return {MissionBadge(Door),
            MissionBadge(Shield),
            MissionBadge(Crosshair),
            MissionBadge(Magnifier),
            MissionBadge(timed(Magnifier)),
            MissionBadge(timed(Crosshair)),
            MissionBadge(Hourglass),
            MissionBadge(Waves)};
}

// A medal of that metal on a ribbon, for the first three places of a top list.
Shape Medal(engine::Color metal) {
    return [metal](engine::Vec2 p) {
        engine::Vec4 color = Coin(metal, {0.5f, 0.6f}, 0.26f)(p);
        // Two bands that come down from the upper corners towards the middle and are laid over the
        // coin's upper part.
        float ribbon = std::min(Segment(p, {0.36f, 0.08f}, {0.46f, 0.36f}), Segment(p, {0.64f, 0.08f}, {0.54f, 0.36f}));
        if (ribbon < 0.06f) color = Over(color, Solid(engine::Color::FromBytes(61, 155, 255)));
        return color;
    };
}

void BakeMissionIcons(const std::string& name) {
    if (name != "config/backend") return;
    // Names and pictures are matched by position, so each push to one needs a push to the other.
    std::vector<std::string> names;
    std::vector<IconPixels> pictures;
    std::vector<Shape> kinds = MissionKinds();
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        names.push_back(fmt::format("5_mis_{}", kind + 1));
        pictures.push_back(Pixels(kinds[kind]));
    }
    const engine::Color bronze = engine::Color::FromBytes(205, 127, 50);
    // The medals are named miss_8, miss_9 and miss_10, in the order gold, silver, bronze.
    int place = 8;
    for (engine::Color metal : {Metal("gold"), Metal("silver"), bronze}) {
        names.push_back(fmt::format("miss_{}", place++));
        pictures.push_back(Pixels(Medal(metal)));
    }
    WriteAtlas(kMissionAtlas, names, pictures, {kSize, kSize});
}

// The mark of a collection on its emblem, by its number: a star, a ring, a diamond, a cross or a chevron, the second
// five with a dot above.
float CollectionMark(engine::Vec2 p, int collection) {
    engine::Vec2 c{0.5f, 0.52f};
    float mark = 1;
    // Collections 1 and 6 share the star, 2 and 7 the ring, and so on; 5 and 10 fall to the
    // default, the chevron. Expects a number from 1, which CollectionEmblem checks before it
    // calls.
    switch ((collection - 1) % 5) {
        case 0: {
            engine::Vec2 d = p - c;
            float sector = engine::kPi * 2 / 5;
            float angle = std::atan2(d.x, -d.y);
            float within =
                std::abs(std::fmod(angle + engine::kPi * 2 + sector / 2, sector) - sector / 2) / (sector / 2);
            // The same construction as in Star, but smaller and given as a value that is negative
            // inside, to fit the other marks.
            mark = glm::length(d) - (0.08f + 0.1f * (1 - within));
            break;
        }
        case 1: mark = Ring(p, c, 0.12f) - 0.04f; break;
        // The sum of the two offsets is constant along slanted lines, which makes a square
        // standing on its corner.
        case 2: mark = std::abs(p.x - c.x) + std::abs(p.y - c.y) - 0.16f; break;
        case 3: mark = std::min(Box(p, c, {0.15f, 0.04f}), Box(p, c, {0.04f, 0.15f})); break;
        default:
            mark =
                std::min(Segment(p, {0.36f, 0.6f}, {0.5f, 0.44f}), Segment(p, {0.5f, 0.44f}, {0.64f, 0.6f})) - 0.045f;
            break;
    }
    if (collection > 5) mark = std::min(mark, glm::length(p - engine::Vec2{0.5f, 0.27f}) - 0.035f);
    return mark;
}

// A collection's emblem: a hexagon of its cases' colour with a light mark; collection 0, none, is a plain grey one.
Shape CollectionEmblem(engine::Color color, int collection) {
    return [color, collection](engine::Vec2 p) {
        // Tested first, so the mark lies on top of the hexagon. The check for 0 comes before the
        // call, as the plain emblem has no mark.
        if (collection > 0 && CollectionMark(p, collection) < 0) return Solid(engine::Color::FromBytes(242, 245, 250));
        float shine = 0.85f + 0.3f * (0.5f - p.y);
        if (Hexagon(p, 0.38f) < 0) return Solid(color * shine);
        if (Hexagon(p, 0.44f) < 0) return Solid(color * 0.6f);
        if (Hexagon(p, 0.47f) < 0) return Solid(kEdge, 0.9f);
        return engine::Vec4{0};
    };
}

// Numbers run from 0 to 10, so this is also the size of the tables indexed by collection.
constexpr int kCollections = 11;  // with none, 0
constexpr int kPassSets = 3;      // with none, 0

/// The colour of a case's first box, its body.
std::optional<engine::Color> CaseColour(const std::string& desc) {
    const engine::Value* model = engine::FindContent("models/items/" + desc);
    if (!model) return std::nullopt;
    for (const engine::Value& bone : (*model)["bones"].AsArray()) {
        for (const engine::Value& box : bone["boxes"].AsArray()) {
            // Boxes whose colour is not a text are passed over, so the colour can come from a
            // later box or bone. Without a model or such a box the result is empty.
            if (box["color"].isText()) return engine::Color::Parse(box["color"].AsText());
        }
    }
    return std::nullopt;
}

}  // namespace

// Gets the catalogue from its caller and is not among the steps registered at the end. It gives
// each collection the colour of the first of its cases that has one, then writes the emblems of
// the collections and of the pass.
void BakeCollectionIcons(const engine::Value& catalogue) {
    const engine::Value* items = &catalogue;
    const engine::Color grey = engine::Color::FromBytes(147, 161, 184);
    // Grey stays for number 0 and for a collection none of whose cases yields a colour.
    std::vector<engine::Color> colours(kCollections, grey);
    std::vector<bool> seen(kCollections, false);
    for (const engine::Value& item : (*items)["itemDesc"].AsArray()) {
        if (item["marketCaseType"].isNull()) continue;
        std::optional<MarketCaseType> collection = engine::FromValue<MarketCaseType>(item["marketCaseType"]);
        int index = collection ? static_cast<int>(*collection) : 0;
        // Passes over no collection, numbers beyond the table and collections already coloured.
        // `seen` is set only once a colour was found, so a case without a model leaves the place
        // to a later case of the same collection.
        if (index <= 0 || index >= kCollections || seen[static_cast<std::size_t>(index)]) continue;
        if (std::optional<engine::Color> colour = CaseColour(item["desc"].AsText())) {
            colours[static_cast<std::size_t>(index)] = *colour;
            seen[static_cast<std::size_t>(index)] = true;
        }
    }
    std::string folder(kMenuIconFolder);
    for (int i = 0; i < kCollections; ++i) {
        WriteBaked(fmt::format("{}collection_{}.png", folder, i),
                   Draw(CollectionEmblem(colours[static_cast<std::size_t>(i)], i)));
    }
    // The pass's sets wear the pass's star.
    WriteBaked(folder + "bp_collection_0.png", Draw(CollectionEmblem(grey, 0)));
    // Writes sets 1 and 2; set 0, none, has had the plain grey emblem just above.
    for (int set = 1; set < kPassSets; ++set)
        WriteBaked(fmt::format("{}bp_collection_{}.png", folder, set), Draw(Star()));
}

namespace {

// Constructing these registers the steps before BakeAll runs. The folder decides which content
// names the function is called with, and the Icons stage comes after Textures and Sounds and
// before Maps.
const BakeStep kBadges(Stage::Icons, "catalogues", &BakeBadges);
const BakeStep kMissionIcons(Stage::Icons, "config", &BakeMissionIcons);

}  // namespace
}  // namespace velk::bake
