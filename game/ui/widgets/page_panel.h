#pragma once

#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"

namespace velk {

class UIRotator;

/// Pages through the content of a horizontally scrolling view, one clip width at a time, with left and right buttons
/// or by dragging.
class PageScrollList : public engine::Component {
public:
    static void Describe(engine::Type<PageScrollList>& type);

    engine::Ref<engine::ScrollView> _view;  // the one on this object when unset
    engine::Ref<engine::Button> left, right;
    engine::Signal<> onPage;  // each page step of the buttons
    int page = 0;
    engine::Ref<UIRotator> rotator;

    int numPages() const { return mpages; }
    void Init();
    void UpdateButtons();
    /// Springs the view to page p.
    void Shift(float p);
    void onLeft();
    void onRight();
    void Rewind();
    void onDragFinished();

    void Start() override;

protected:
    struct Clip {
        float centre = 0, width = 1, offset = 0;
    };
    Clip ViewClip() const;

    int mpages = 0;
    bool mInitDone = false;
};

/// Lays cells of one size out in pages of `cols` x `rows`, placed side by side: page q begins at
/// q x `cols` x (`w` + 2 `padding`.x), so a page lines up with a step when the view's clip is as wide.
class PagePanel : public PageScrollList {
public:
    static void Describe(engine::Type<PagePanel>& type);

    bool sorting = false;  // by object name
    engine::Vec2 padding{};
    float w = 200, h = 220;
    int cols = 3, rows = 2;

    /// Lays the active cells out from page 0.
    virtual void Reposition();
    /// Springs back to the current page.
    void Focus() { Shift(static_cast<float>(page)); }
};

/// Turns the pages of a paged panel every `delay` seconds and shows a dot for each page.
class UIRotator : public engine::Component {
public:
    static void Describe(engine::Type<UIRotator>& type);

    engine::Ref<PagePanel> page;
    float delay = 4;  // seconds
    engine::Ref<engine::Grid> dots;

    void UpdateButtons();
    void rotate();
    /// After a drag: waits two delays, and springs back to the current page.
    void Stop();

    void Wake() override;
    void Enable() override;
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::Sprite>> _sdots;
    float _nextDrag = 0;
};

namespace GridUtils {
/// Fits the cells per line of a grid to the panel that shows it.
void CalculateGridBounds(engine::Grid* grid, float paddingX, float paddingY);
}  // namespace GridUtils

}  // namespace velk
