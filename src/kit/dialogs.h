#pragma once
// The dialogs every screen shares, one function each. A dialog that covers the screen
// opens on the current screen (Screen::current()) through its cover stack, so a screen
// that is left takes its dialogs with it and the back key closes the newest one first;
// toasts cover nothing and finish on the stage by themselves. Texts come from the string
// table; layouts are loaded by name (HelpDialog, MessageDialog, ControlPanel, BuyGold and
// Dialog, the two-button dialog the world map's buy-heart question uses).
//
// A new dialog is one function here plus one layout file.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/handler.h"
#include "display/button.h"
#include "display/node.h"
#include "tween/timeline.h"

namespace bw {

// The help dialog (layout HelpDialog: main/txt shows "HELP", main/closeBtn) over a total
// cover on the stage, scaling in over Timing::HELP_SCALE_SECONDS. Its close button, or the
// back key, takes the cover and the dialog away, plays the click and then runs onClose
// once, when given.
void openHelpDialog(Handler onClose = {});

// A short message (layout MessageDialog: content/txt) that slides down from the top edge
// to y 333, stays a second, slides back and is gone 1.3 seconds after it appeared,
// printing "called....". No cover; several may be on screen at once, and one still
// sliding when the screen changes finishes over the next screen.
void showMessageDialog(const std::string& text);

// The settings panel inside `mask`: a clipping node shaped by "settingbg.png", and in it
// the panel (layout ControlPanel on "settingbg.png") with the sound and music switches
// (each with its `ban` mark, shown while that sound is off) and the help button. A touch
// on `settingBtn` slides the panel open or shut over Timing::SETTING_SLIDE_FRAMES on
// `timeline`; whether it is open lives only in the tag of `settingBtn` (0 shut, 1 open).
void addSettingPanel(const NodePtr& mask, const ButtonPtr& settingBtn, Timeline& timeline);

// The settings panel's buttons (sound, music, help) while it is open, for the keyboard;
// none while it is shut.
std::vector<ButtonPtr> settingPanelButtons(const NodePtr& mask, const ButtonPtr& settingBtn);

// Fills a loaded BuyGold layout with the four coin tiers of the current store channel and
// wires their buy buttons to the host's "payment". When the host reports a purchase as
// completed, "purchase successfully!!!" is printed, onSuccess gets the tier's coins (with
// no onSuccess the coins go straight to the wallet) and saved::kAdsRemoved becomes 1. The host
// reports by the purchase's handle, once: a completion never asked for or delivered again
// credits nothing. onSuccess may run after the panel and its screen are gone, so it must
// not rely on them. With keepTip the panel's `tip` is left as the caller set it. On a
// channel without tiers ("free") the items are hidden; without a payment host the buy
// buttons are disabled.
void initBuyGoldText(const NodePtr& panel, Handler onSuccess = {}, bool keepTip = false);

// The coin shop as a modal panel on the current screen: a cover over the screen, the
// BuyGold layout filled by initBuyGoldText and popped in on the screen's timeline. Its
// close button (main/closeBtn), or the back key, plays "fx/close_panel.mp3" and takes the
// cover and the panel away. `tip`, when given, replaces the tip ("need more coins").
// Returns the panel; null (reported) when no screen is on show.
NodePtr openCoinShop(Handler onSuccess = {}, std::optional<std::string> tip = std::nullopt);

// A coin shop panel's buttons for the keyboard (kit/cover_stack.h): its close button
// first, then the buy buttons of its items.
std::vector<ButtonPtr> coinShopButtons(const NodePtr& panel);

// The shared two-button question (layout Dialog: txt, acceptBtn, cancelBtn) on the current
// screen, over a cover, popped in. Accepting clicks, closes and runs onAccept; cancelling
// (its button or the back key) plays "fx/close_panel.mp3", closes and runs onCancel; each
// at most once. Enter or Space accepts. Returns the panel; null (reported) with no screen.
NodePtr openQuestion(const std::string& text, std::function<void()> onAccept, std::function<void()> onCancel = {});

// The entrance of a modal panel: centred at (400, 240), from alpha 0 and scale 0 to 1 in
// Timing::POP_IN_FRAMES on the timeline, with the linear ease-out.
void popIn(const NodePtr& panel, Timeline& timeline);

}  // namespace bw
