// Menus and menu items; the touch claiming itself lives in the TouchDispatcher.
#include "Menu.h"

#include <algorithm>

#include "Director.h"

namespace lf {
namespace {
// Builds menu items and menus, answers which item lies under a touch, and lays items out around
// the window's centre. canClaimTouches() tells whether a menu may take part at all, itemForTouch()
// finds the item, and activate() runs its callback. An image item keeps up to three sprites as
// children; changes of state or image end in updateImagesVisibility(), which picks the one to
// show.
constexpr int kNormalTag = 1, kSelectedTag = 2, kDisabledTag = 3;
}

// --- MenuItem.

MenuItem* MenuItem::create() {
    return create(nullptr);
}

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    item->setCallback(std::move(callback));
    item->autorelease();
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Callback callback = callback_;  // the call may replace or drop it
    // The callback may also drop the last other reference to this item, for instance by removing
    // it from its menu. The extra reference keeps it alive during the call; release() may then
    // delete it, so nothing after that may touch the item.
    retain();
    callback(this);
    release();
}

// --- MenuItemImage.

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    // An empty file name means no sprite for that state, which is how the overload without a
    // disabled image passes its gap.
    auto load = [](const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); };
    return createWithSprites(load(normal), load(selected), load(disabled), std::move(callback));
}

MenuItemImage* MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                Callback callback) {
    auto* item = new MenuItemImage();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->autorelease();
    return item;
}

void MenuItemImage::replaceImage(Sprite*& slot, Sprite* image, int tag) {
    // Setting the same sprite again must stop here: removing it first could destroy it before it
    // is added back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        // A sprite put in later takes on the item's present opacity and colour, so a swapped image
        // looks like the one it replaces.
        image->setOpacity(getOpacity());
        image->setColor(getColor());
    }
}

void MenuItemImage::setNormalImage(Sprite* image) {
    replaceImage(normal_, image, kNormalTag);
    // The normal image alone sets the item's size and with it the touch area; a larger selected
    // image does not widen it.
    setContentSize(image ? image->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemImage::setSelectedImage(Sprite* image) {
    replaceImage(selected_, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemImage::setDisabledImage(Sprite* image) {
    replaceImage(disabled_, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemImage::updateImagesVisibility() {
    // The normal image stands in for a missing selected or disabled one.
    Sprite* shown = normal_;
    // Disabled is tested before selected, so a disabled item never shows its selected image:
    // without a disabled image it falls back to the normal one, even while selected.
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selected_)
        shown = selected_;
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setVisible(s == shown);
}

void MenuItemImage::selected() {
    // The base call stores the flag that updateImagesVisibility() reads, so it has to come first;
    // unselected() and setEnabled() keep the same order.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemImage::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setOpacity(opacity);
}

void MenuItemImage::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Sprite* s : {normal_, selected_, disabled_})
        if (s) s->setColor(color);
}

// --- Menu.

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->init();
    // Only items that are added use up a z value: {a, null, b} gives a 0 and b 1, so later items
    // lie above earlier ones.
    int z = 0;
    for (MenuItem* item : items)
        if (item) menu->addChild(item, z++);
    menu->autorelease();
    return menu;
}

Menu::Menu() {
    // Undoes the Layer constructor's choice of ignoring the anchor and centring it.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0, 0));
    setTouchEnabled(true);
}

bool Menu::init() {
    Layer::init();
    setPosition(Vec2(0, 0));
    setAnchorPoint(Vec2(0, 0));
    return true;
}

bool Menu::canClaimTouches() const {
    if (!enabled_ || !isTouchEnabled() || !isRunning()) return false;
    // The walk starts at the menu itself, so one hidden node anywhere from here up to the root is
    // enough to refuse the touch.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemForTouch(const Vec2& glPoint) const {
    // rect() is in the menu's coordinates, so the point is converted once here and compared with
    // each item.
    const Vec2 local = convertToNodeSpace(glPoint);
    const std::vector<Node*>& children = getChildren();
    // Runs from the last child to the first, so where items overlap the later one wins. Children
    // that are not menu items fail the cast and are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::alignItemsVertically(float padding) {
    // Starts one padding short because the loop adds one per child, while there is one gap fewer.
    // Heights 40 and 20 with padding 5 give -5 + 45 + 25 = 65. From the top edge at 32.5, the
    // centres fall at 12.5 and -22.5 from the window's middle, the first child uppermost. Hidden
    // children take up room too.
    float height = -padding;
    for (Node* child : getChildren()) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    const Size& win = Director::getInstance()->getWinSize();
    for (Node* child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(win.width / 2, win.height / 2 + y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // The same sum along x, from left to right: widths 30 and 50 with padding 10 give 90, so the
    // row starts at -45 and the centres fall at -30 and 20.
    float width = -padding;
    for (Node* child : getChildren()) width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    const Size& win = Director::getInstance()->getWinSize();
    for (Node* child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(win.width / 2 + x + w / 2, win.height / 2));
        x += w + padding;
    }
}

}  // namespace lf
