/*
 * Pages a view sideways and keeps the current page, the two buttons and the rotator's dots in
 * step. A button press reads the page back from the clip, steps it, signals and springs the view;
 * a finished drag reads the page and lets the rotator spring the view onto it. PagePanel adds a
 * layout in pages that starts again from page 0, and the rotator calls the same step methods on a
 * timer. Init finds the view and must come first, which both Start and Reposition see to.
 */
#include "game/ui/widgets/page_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/scene/time.h"
#include "engine/widgets/spring.h"
#include "engine/widgets/ui_root.h"

namespace velk {
namespace {

constexpr float kPageSpring = 8;
constexpr engine::Color kCurrentDot{1, 0.92f, 0.016f, 1};

engine::Rect OwnRect(const engine::Object& object) {
    engine::Ref<engine::Widget> widget = object.Get<engine::Widget>();
    return widget ? widget->localRect() : engine::Rect{};
}

/// The width of the active children's widgets in the parent's units.
float ContentWidth(const engine::Object& parent) {
    // Starting inverted makes the empty case fall out: with no active child, high stays below low
    // and the width is 0.
    float low = engine::kInfinity, high = -engine::kInfinity;
    for (engine::Object* child : parent.childList()) {
        if (!child->activeSelf()) continue;
        engine::Rect rect = OwnRect(*child);
        float x = child->localPosition().x;
        low = std::min(low, x + rect.x);
        high = std::max(high, x + rect.x + rect.width);
    }
    return high > low ? high - low : 0;
}

}  // namespace

void PageScrollList::Describe(engine::Type<PageScrollList>& type) {
    type.Field("_view", &PageScrollList::_view)
        .Field("left", &PageScrollList::left)
        .Field("right", &PageScrollList::right)
        .Field("onPage", &PageScrollList::onPage)
        .Field("rotator", &PageScrollList::rotator)
        .Message("onLeft", &PageScrollList::onLeft)
        .Message("onRight", &PageScrollList::onRight)
        .Message("Rewind", &PageScrollList::Rewind);
}

void PageScrollList::Init() {
    if (!_view) _view = object()->Get<engine::ScrollView>();
    if (!_view) {
        _view = object()->Add<engine::ScrollView>();
        engine::LogError("{}: a paged panel had no scroll view, so one was added", object()->path());
    }
    _view->dragFinished.Set(this, &PageScrollList::onDragFinished);
    // Rounds to the nearest whole page: content 1190 wide in a clip of 600 gives 1.98, so 2 pages.
    // PagePanel later replaces this with a count taken from its cells.
    mpages = engine::RoundToInt(ContentWidth(*_view->object()) / ViewClip().width);
    mInitDone = true;
    UpdateButtons();
}

void PageScrollList::Start() {
    if (!mInitDone) Init();
}

PageScrollList::Clip PageScrollList::ViewClip() const {
    engine::Ref<engine::Panel> panel = _view ? _view->object()->Get<engine::Panel>() : nullptr;
    // The default clip has width 1, not 0, so callers can divide by the width even without a
    // usable panel.
    if (!panel || panel->size.x <= 0) return {};
    engine::Rect rect = panel->localRect();
    return {rect.center().x, rect.width, panel->clipOffset.x};
}

void PageScrollList::UpdateButtons() {
    if (left) left->SetIsEnabled(page > 0);
    if (right) right->SetIsEnabled(page < mpages - 1);
    if (rotator) rotator->UpdateButtons();
}

void PageScrollList::Shift(float p) {
    if (!_view) return;
    Clip clip = ViewClip();
    engine::Vec3 at = _view->object()->localPosition();
    // The amount subtracted is the way from the visible left edge (offset + centre - half the
    // width) to the left edge of page p. With width 600, centre 300 and offset 0, page 1 gives 300
    // + 600 - 300 - 0 = 600, so the view moves 600 to the left.
    at.x -= clip.width * 0.5f + clip.width * p - clip.centre - clip.offset;
    engine::SpringPanel::Begin(*_view->object(), at, kPageSpring);
    UpdateButtons();
}

void PageScrollList::onLeft() {
    Clip clip = ViewClip();
    // The page is read from the clip first, because the view may have moved since it was stored.
    // Width 600, centre 300 and offset 1150 give 1150 / 600 = 1.92, so page 2, and the step leads
    // to page 1.
    page = engine::RoundToInt((clip.offset + clip.centre - clip.width * 0.5f) / clip.width);
    if (page <= 0) return;
    --page;
    onPage();
    Shift(static_cast<float>(page));
}

void PageScrollList::onRight() {
    Clip clip = ViewClip();
    page = engine::RoundToInt((clip.offset + clip.centre - clip.width * 0.5f) / clip.width);
    // On the last page nothing moves and onPage stays silent.
    if (page >= mpages - 1) return;
    ++page;
    onPage();
    Shift(static_cast<float>(page));
}

// Sets the page outright instead of reading it from the clip, and sends no onPage.
void PageScrollList::Rewind() {
    page = 0;
    Shift(0);
}

void PageScrollList::onDragFinished() {
    page = engine::RoundToInt(ViewClip().offset / ViewClip().width);
    // Needs the page found above: Stop puts off the next automatic turn and springs the view to
    // that page.
    if (rotator) rotator->Stop();
    UpdateButtons();
}

void PagePanel::Describe(engine::Type<PagePanel>& type) {
    type.Base<PageScrollList>()
        .Field("sorting", &PagePanel::sorting)
        .Field("padding", &PagePanel::padding)
        .Field("w", &PagePanel::w)
        .Field("h", &PagePanel::h)
        .Field("cols", &PagePanel::cols)
        .Field("rows", &PagePanel::rows)
        .Message("Reposition", &PagePanel::Reposition)
        .Message("Focus", &PagePanel::Focus);
}

void PagePanel::Reposition() {
    if (!mInitDone) Init();
    // Reposition may arrive as a message before Start, and the next lines need the view.
    page = 0;
    _view->ResetPosition();
    std::vector<engine::Ref<engine::Object>> cells = engine::LaidOutChildren(
        *object(), true, sorting ? engine::ChildSorting::Alphabetic : engine::ChildSorting::None, {});
    // Padding counts on both sides of a cell: w 200 with padding.x 10 makes steps of 220.
    float stepX = w + 2 * padding.x, stepY = h + 2 * padding.y;
    int column = 0, row = 0, pageIndex = 0;
    float x = 0, y = 0;
    for (const engine::Ref<engine::Object>& cell : cells) {
        // The top left of the cell's widget goes to the top left of its place.
        engine::Rect rect = OwnRect(*cell);
        cell->SetLocalPosition({x + padding.x - rect.x, y + padding.y - rect.y, cell->localPosition().z});
        if (++column < cols) {
            x += stepX;
            continue;
        }
        column = 0;
        if (row + 1 < rows) {
            ++row;
            y += stepY;
        } else {
            row = 0;
            ++pageIndex;
            y = 0;
        }
        // Returns to the first column of the current page, whether the row or the page has
        // changed. With 3 columns, 2 rows and steps of 200, the seventh cell begins page 1 at x
        // 600, y 0.
        x = stepX * static_cast<float>(cols * pageIndex);
    }
    // At least 1, so the division below also works with zero columns or rows.
    int perPage = std::max(cols * rows, 1);
    // Rounds up: 7 cells at 6 a page give (7 + 5) / 6 = 2 pages, and no cells give 0.
    mpages = (static_cast<int>(cells.size()) + perPage - 1) / perPage;
    // The cells have moved since the first reset, so the view is reset again on the new layout.
    _view->ResetPosition();
    UpdateButtons();
}

void UIRotator::Describe(engine::Type<UIRotator>& type) {
    type.Field("page", &UIRotator::page).Field("delay", &UIRotator::delay).Field("dots", &UIRotator::dots);
}

void UIRotator::Wake() {
    // Gathered once, so a dot added later is neither coloured nor switched.
    if (dots) _sdots = dots->object()->GetAllInChildren<engine::Sprite>(engine::Search::All);
}

void UIRotator::Enable() { _nextDrag = engine::Time::now() + delay; }

void UIRotator::Start() { UpdateButtons(); }

void UIRotator::UpdateButtons() {
    if (!page) return;
    for (std::size_t index = 0; index < _sdots.size(); ++index) {
        int i = static_cast<int>(index);
        _sdots[index]->color = i == page->page ? kCurrentDot : engine::kWhite;
        // Surplus dots go off: with 5 sprites and 3 pages, 0 to 2 show. The grid below then closes
        // up around them.
        _sdots[index]->object()->SetActive(i < page->numPages());
    }
    if (dots) dots->Reposition();
}

void UIRotator::Update() {
    if (engine::Time::now() <= _nextDrag) return;
    _nextDrag = engine::Time::now() + delay;
    rotate();
}

void UIRotator::rotate() {
    if (!page || page->numPages() <= 1) return;
    if (page->page < page->numPages() - 1) {
        page->onRight();
    } else {
        // After the last page the round begins again at page 0.
        page->Rewind();
    }
}

void UIRotator::Stop() {
    _nextDrag = engine::Time::now() + 2 * delay;
    if (page) page->Focus();
}

void GridUtils::CalculateGridBounds(engine::Grid* grid, float paddingX, float paddingY) {
    if (!grid) return;
    engine::Ref<engine::Panel> panel = engine::FindAbove<engine::Panel>(grid->object());
    if (!panel) {
        engine::LogError("Panel on the object is none");
        return;
    }
    bool horizontal = grid->arrangement == engine::Arrangement::Horizontal;
    int view = static_cast<int>(horizontal ? panel->size.x : panel->size.y);
    int cell = static_cast<int>(horizontal ? grid->cellWidth : grid->cellHeight) +
               static_cast<int>(horizontal ? paddingX : paddingY);
    // Sizes are cut to whole units before dividing: a panel of 650 with cells of 200 and padding
    // 10 gives 650 / 210 = 3 per line.
    grid->maxPerLine = cell == 0 ? 0 : view / cell;
    grid->Reposition();
}

}  // namespace velk
