// The ending credits: a fixed background and thirteen pages of two pictures that fade in, stay and fade
// out, 2 s a page; then the game returns to the main menu. They take the touches and ignore them, so
// they cannot be skipped, and the script does not go on.
#pragma once

#include "framework/CLayerBase.h"

namespace lf {
class Ref;
class Sprite;
}  // namespace lf

class CSoundManager;

class CEndingCredit : public CLayerBase {
public:
    static constexpr int kPages = 13;
    static constexpr float kPageSeconds = 2;

    explicit CEndingCredit(CLayerBase* owner);
    ~CEndingCredit() override;

    bool init() override;
    // Takes the owner's touches and starts the pages at 0.
    void show();
    void start();
    // The next page, or the main menu after the last one.
    void actionNextPage();
    void goToMainMenu();
    void hide(lf::Ref* /*sender*/) {}

    void OnTouchesBegan(const lf::Vec2& point) override;
    void OnTouchesMoved(const lf::Vec2& point) override;
    void OnTouchesEnded(const lf::Vec2& point) override;

    int getPage() const { return m_iPage; }
    lf::Sprite* getNamePicture() const { return m_pName; }
    lf::Sprite* getCreditPicture() const { return m_pCredit; }

private:
    CLayerBase* m_pOwner;  // borrowed: the control layer
    lf::Sprite* m_pBackground = nullptr;
    lf::Sprite* m_pName = nullptr;
    lf::Sprite* m_pCredit = nullptr;
    CSoundManager* m_pSoundManager = nullptr;  // borrowed singleton
    int m_iPage = -1;
};
