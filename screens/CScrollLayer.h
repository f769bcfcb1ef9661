// A vertical list the player drags with a finger: entries stacked from the top of a window rectangle,
// clipped to it, gliding on after release, with a thin scroll bar that flashes while the list moves, a
// highlight under the finger and a callback when an entry is tapped without dragging. Only the entries
// inside the window are drawn, so a list of hundreds of rows costs what a screenful costs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "framework/CLayerBase.h"

// The kind of a list entry; the screens add button entries only.
enum ScrollNodeFlag : std::uint8_t { SCROLL_NODE_BUTTON = 2 };

struct ScrollNodeTag {
    // The list owns its records through this base.
    virtual ~ScrollNodeTag() = default;
    ScrollNodeFlag kind = SCROLL_NODE_BUTTON;
    std::int32_t value = 0;  // given by the owner when the entry is added
    std::int32_t tag = 0;    // the tag of the entry's node inside the content node
};

// An entry that highlights under the finger and reports a tap.
struct ScrollButtonNode : ScrollNodeTag {
    lf::Color4B colour;  // the highlight
};

class CScrollLayer : public CLayerBase {
public:
    // Called as (the list, the tapped entry's record).
    using Selector = std::function<void(lf::Node*, void*)>;

    // Vertical travel beyond which a touch is a drag and no longer a tap.
    static constexpr float kTapTravel = 10;
    // What is left of the glide step after each frame.
    static constexpr float kGlideKeep = 0.7f;

    CScrollLayer();
    ~CScrollLayer() override;

    // Enables touches and creates the content node and the scroll bar. The owner calls it after adding
    // the layer, and passes the layer its own rate and base position so that touches land on the rows
    // at every window size.
    bool init() override;
    // Where the list shows, in the owner's coordinates (design units).
    void SetScrollRect(const lf::Rect& rect);
    const lf::Rect& GetScrollRect() const { return m_rectScroll; }
    // Appends `node` below the last entry; it highlights in `colour` and reports `value` in its record.
    // Entries keep the place and size they were given, which is what lets drawing skip to the window.
    void AddScrollButton(lf::Node* node, const lf::Color4B& colour, std::int32_t value);
    template <class T>
    void SetSelectorTarget(T* target, void (T::*operation)(lf::Node*, void*)) {
        m_selector = [target, operation](lf::Node* node, void* data) { (target->*operation)(node, data); };
    }

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;
    void OnTouchesCancelled(const lf::Vec2& point) override;
    // One glide step per frame, whatever the frame's length.
    void OnUpdate(float dt) override;
    // Places the scroll bar for the list's position and flashes it.
    void reinitScroll();

    // The node that holds the entries (named "Node").
    lf::Node* GetContentNode() const;
    float GetContentHeight() const { return m_fContentHeight; }
    float GetSpeed() const { return m_fSpeed; }
    const std::vector<std::unique_ptr<ScrollNodeTag>>& GetEntries() const { return m_listEntries; }

private:
    // True when `point` lies on the entry's node, which spans the whole width of the window.
    bool IsOnEntry(const lf::Node* node, const lf::Vec2& point) const;
    // Moves the content node by `dy`, held between the two ends; true when it hit one.
    bool ScrollBy(float dy);
    void RemoveHighlight();
    // The release of a touch; a cancelled touch glides on but reports no tap.
    void EndTouch(const lf::Vec2& point, bool tap);

    lf::Rect m_rectScroll;
    std::int32_t m_iNextEntryTag = 1;
    std::vector<std::unique_ptr<ScrollNodeTag>> m_listEntries;  // from top to bottom
    std::vector<lf::Node*> m_listEntryNodes;  // borrowed: each entry's node, a child of the content node
    float m_fContentHeight = 0;
    lf::Vec2 m_pointTouchStart;
    lf::Vec2 m_pointLast;
    float m_fSpeed = 0;       // the last move's vertical distance; the glide step per frame after release
    bool m_bPressed = false;  // began inside the window and not dragged yet: a tap is still possible
    bool m_bGliding = false;
    ScrollNodeTag* m_pSelected = nullptr;  // the button entry under the touch start
    Selector m_selector;
};
