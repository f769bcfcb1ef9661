// What the game's three modal dialogs share: the owner whose touches a shown dialog takes, the button
// menu, the background picture over a shadow that dims the screen behind, and the 0.1 s delay before a
// shown dialog answers touches, so the touch that opened it cannot also press one of its buttons.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "framework/CLayerBase.h"

namespace lf {
class Menu;
class MenuItemImage;
class Ref;
class Sprite;
}  // namespace lf

// A dialog's answer: a member operation of the owner, called with the dialog as its argument. Null: no
// call.
using DialogCallback = void (CLayerBase::*)(lf::Ref* dialog);

// The callback form of an owner's handler: DialogSelector(&CMainMenuLayer::onExitYes).
template <class Owner>
DialogCallback DialogSelector(void (Owner::*handler)(lf::Ref*)) {
    static_assert(std::is_base_of_v<CLayerBase, Owner>, "a dialog's owner is a layer");
    return static_cast<DialogCallback>(handler);
}

// How an owner makes its dialog on first use: constructed with the owner, handed to the autorelease
// pool, added to the owner at z-order `z` and initialised (so it starts hidden).
template <class Dialog>
Dialog* AddDialog(CLayerBase* owner, int z) {
    auto* dialog = new Dialog(owner);
    dialog->autorelease();
    owner->addChild(dialog, z);
    dialog->init();
    return dialog;
}

class CDialogBase : public CLayerBase {
public:
    // The layer's own touch and its menu's.
    void setTouchEnabled(bool enabled) override;
    // Visible and touchable.
    void actionShow();
    // Gives the screen under it its touches back (the owner, or whatever screen lay on top when it opened);
    // invisible and untouchable. A show still waiting its 0.1 s is dropped, so an owner that hides a dialog
    // right after showing it does not see it come back.
    virtual void hide();

    CLayerBase* GetOwner() const { return m_pOwner; }
    lf::Menu* GetMenu() const { return m_pMenu; }

protected:
    CDialogBase(const std::string& name, CLayerBase* owner);

    // Builds the menu (z 122), the background (z 121) and the shadow that dims the screen behind (z 120)
    // at the layer's origin, centred at (640, 360).
    void BuildFrame(const std::string& background);
    // A button of the menu centred at (x, y), z 15, calling `press`.
    lf::MenuItemImage* AddButton(const std::string& normal, const std::string& selected, float x, float y,
                                 std::function<void()> press);
    // A caption picture 15 above a button's centre, z 130.
    void AddCaption(const std::string& file, lf::MenuItemImage* button);
    // Opens over the screen on top (the owner when none is open), whose touch goes at once; actionShow
    // after 0.1 s.
    void BeginShow();
    // The button sound and hide(): the first half of every button press. Without `giveTouchBack` the
    // dialog stays the open screen, so the screen under it takes no touch, for the press whose answer
    // gives it back.
    void CloseByButton(bool giveTouchBack = true);
    // hide() but for the touches: still the open screen, invisible and untouchable, a pending show dropped.
    void Conceal();
    // Calls `callback` on the owner with this dialog, when both exist.
    void Answer(DialogCallback callback);

    CLayerBase* m_pOwner;           // borrowed
    lf::Menu* m_pMenu = nullptr;    // child
    lf::Sprite* m_pBack = nullptr;  // child; null when its picture is missing
};
