// Menus and their items. A menu claims a touch that begins on one of its enabled, visible items (the
// menu enabled, touch-enabled, visible and all its ancestors visible), highlights the item under the
// finger and activates it when the finger is lifted on it; the touch then reaches no layer.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Layer.h"
#include "Sprite.h"

namespace lf {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    static MenuItem* create();
    static MenuItem* create(Callback callback);
    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Calls the callback (with this item) when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The touch area: the bounding box in the menu's coordinates.
    Rect rect() const { return boundingBox(); }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Shows the normal, selected or disabled image by state; opacity and colour go to all three images.
// An image file that cannot be loaded leaves that image out (the texture cache logs it).
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, Callback callback = nullptr);
    // Any sprite may be null.
    static MenuItemImage* createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled = nullptr,
                                            Callback callback = nullptr);

    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

private:
    void replaceImage(Sprite*& slot, Sprite* image, int tag);
    void updateImagesVisibility();
    Sprite* normal_ = nullptr;  // children of the item
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

// Sits at (0, 0) with anchor (0, 0), window-sized, touch-enabled; items are placed in its coordinates.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);  // null items are skipped
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return create({first, static_cast<MenuItem*>(rest)...});
    }
    Menu();
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Enabled, touch-enabled, running, and it and its ancestors visible.
    bool canClaimTouches() const;
    // The enabled, visible item (topmost first) whose rectangle holds the GL point; null if none.
    MenuItem* itemForTouch(const Vec2& glPoint) const;

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

private:
    bool enabled_ = true;
};

}  // namespace lf
