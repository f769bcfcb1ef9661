// Two pictures side by side; the right one differs from the left in five places. A touch on a
// difference circles it; a touch elsewhere on the right picture costs one of three lives. Five found
// win; the third miss offers a retry.
#pragma once

#include <array>

#include "engine/core/Geometry.h"
#include "minigames/CMiniGameLayer.h"

namespace lf {
class Sprite;
}  // namespace lf

// One difference: its 100 x 100 hit area, centred on its mark.
struct CorrectData {
    lf::Rect rect;
    bool found = false;
    lf::Sprite* mark = nullptr;  // the circle, shown once found
};

class CSpot_the_Difference : public CMiniGameLayer {
public:
    static constexpr int kDifferences = 5;
    static constexpr int kLives = 3;

    explicit CSpot_the_Difference(CPlayContext& play);

    bool init() override;
    // Three lives and five hidden, unfound marks; the show and the retry.
    void start(lf::Ref* sender);
    void initIncorrect();
    void initCorrectData();
    void createPieceImage(lf::Sprite*& sprite, const char* image, const lf::Vec2& position);

    void OnTouchesBegan(const lf::Vec2& point) override;
    // The first difference whose area holds `point`, or -1.
    int checkCorrectRect(const lf::Vec2& point) const;
    void actionCorrect();
    void actionIncorrect();
    void changeIncorrectCount();
    bool checkAllFind() const;

    void popupRechange(lf::Ref* sender) override { start(sender); }

    const CorrectData& getCorrectData(int index) const { return m_correct[index]; }
    lf::Sprite* getLifeSign(int index) const { return m_pLifeSign[index]; }
    lf::Sprite* getLeftPicture() const { return m_pLeft; }
    lf::Sprite* getRightPicture() const { return m_pRight; }
    int getLives() const { return m_iLives; }

protected:
    void reset() override { start(nullptr); }

private:
    lf::Sprite* m_pLeft = nullptr;
    lf::Sprite* m_pRight = nullptr;
    std::array<lf::Sprite*, kLives> m_pLifeSign{};
    std::array<CorrectData, kDifferences> m_correct{};
    int m_iHit = -1;  // the difference last hit
    int m_iLives = kLives;
};
