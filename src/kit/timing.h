#pragma once
// Every duration of the screens, named once. Tween lengths are in frames and task delays
// in ticks (one tick per frame, so the two units are the same); timed actions of the
// display layer are in seconds of frame time. The rules' own spans and waits live in
// State (data/state.h) and are used from there; the names here that repeat one of them
// are that value, not a copy.
//
// A screen that needs a new duration adds it here, in its screen's group.
#include "data/state.h"

namespace bw::Timing {

// --- shared by every screen ----------------------------------------------------------
inline constexpr int POP_IN_FRAMES = 10;        // a modal panel scales and fades in
// With reduced motion, what moved or scaled for show fades in or out over this instead.
inline constexpr int REDUCED_FADE_FRAMES = 6;
inline constexpr int SETTING_SLIDE_FRAMES = 5;  // the settings panel slides open or shut
inline constexpr int COUNT_UP_FRAMES = 16;      // a score or coin label counts to its value
inline constexpr int PURCHASE_COUNT_UP_FRAMES = 10;  // the map's coin label after a purchase or video
inline constexpr double HELP_SCALE_SECONDS = 0.1;    // the help dialog scales in
inline constexpr double TOAST_IN_SECONDS = 0.2;      // a message toast slides down
inline constexpr double TOAST_STAY_SECONDS = 1.0;    // ... stays
inline constexpr double TOAST_OUT_SECONDS = 0.1;     // ... and slides back up
inline constexpr int REWARD_VIDEO_SECONDS = 3;       // the sandbox's stand-in for a reward video counts down

// --- title screen --------------------------------------------------------------------
inline constexpr int LOGO_DROP_FRAMES = 20;  // the logo drops in

// --- world map -----------------------------------------------------------------------
inline constexpr int DAILY_REWARD_SLIDE_FRAMES = 5;  // the daily reward panel slides into its corner
inline constexpr int MAP_KEY_SCROLL_FRAMES = 8;      // the map glides where a key or the wheel sends it

// --- game screen ---------------------------------------------------------------------
inline constexpr int CARD_FLIP_FRAMES = State::SPAN_ANIMATE_FLIP;  // 13 to 15 with the draw
inline constexpr int CARD_DEAL_FRAMES = State::SPAN_DEAL_CARD;
inline constexpr int CARD_BURN_FRAMES = State::SPAN_DEAL_CARD_FIRST;
inline constexpr int CARD_REMOVE_FRAMES = State::SPAN_REMOVE_CARD;
inline constexpr int CARD_SELECT_FRAMES = 10;
inline constexpr int CARD_REFUSED_SHAKE_FRAMES = 8;   // a card whose tap the rules refused shakes
inline constexpr int TOTAL_REFUSED_FLASH_TICKS = 12;  // ... and the selection total shows red
inline constexpr int HAND_FLIP_DELAY_TICKS = 2;     // a card dealt to hand 1 turns over
inline constexpr int HAND_ENABLE_DELAY_TICKS = 10;  // ... and becomes touchable
inline constexpr int DECK_BRING_IN_FRAMES = 10;
inline constexpr int SCORE_DELAY_TICKS = 18;  // the score counts up after a match without a jewel
inline constexpr int SCORE_JEWEL_DELAY_TICKS = State::WAIT_ANIMATE_SCORE;
inline constexpr int SCORE_POP_LIFE_FRAMES = 52;  // a score label without a jewel
inline constexpr int JEWEL_RISE_FRAMES = 25;      // + a draw of -4..4
inline constexpr int JEWEL_FLY_FRAMES = 12;       // + a draw of -1..1
inline constexpr int JEWEL_LABEL_LIFE_FRAMES = 55;  // + a draw of -3..3
inline constexpr int BONUS_POP_FRAMES = 33;         // + a draw of -3..3
inline constexpr int BONUS_FIRST_DELAY_TICKS = State::WAIT_REMOVE_BONUS_CARDS;
inline constexpr int BONUS_SPACING_TICKS = State::SPAN_BONUS_CARD_REMOVE;
inline constexpr int BONUS_DECK_FLIGHT_FRAMES = 7;
inline constexpr int BONUS_HAND_FLIGHT_FRAMES = 22;
inline constexpr int STAR_SHOW_DELAY_TICKS = 11;  // after the result popup opens
inline constexpr int CLOUD_PUFF_FRAMES = 15;      // over a re-rolled card
inline constexpr int FROZEN_TIME_SECONDS = 5;     // the frozen-time charm holds the clock (x tickRate)
inline constexpr int EXTRA_CARDS = 5;             // the extra-cards charm puts this many under the pile

inline constexpr int CARD_TAKE_OFF_TICKS = State::SPAN_REMOVE_CARD + 1;  // a matched card leaves the board
inline constexpr int JEWEL_SPARKLE_LEAD_TICKS = 5;  // the diamond sparkles this long before a jewel lands
// The demonstration: the automatic player's pace, and how long a finished level's result
// stays up before the next level is dealt.
inline constexpr int DEMO_TOUCH_TICKS = 24;
inline constexpr int DEMO_RESULT_TICKS = 100;
}  // namespace bw::Timing
