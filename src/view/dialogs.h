#pragma once
// The dialogs every screen shares, one function each, all opening on the current screen
// (Screen::current()) and, when they cover it, through its cover stack, so a screen that
// is left takes its dialogs with it and the back key closes the newest one first.
// Texts come from the string table; layouts are loaded by name.
//
// A new dialog is one function here plus one layout file.
#include <string>

#include "core/handler.h"
#include "host/button.h"
#include "host/node.h"
#include "tween/timeline.h"

namespace bw {

// The help dialog (layout HelpDialog) over a total cover on the stage; its close button
// (and the back key) closes it and then runs onClose once, when given.
void openHelpDialog(Handler onClose = {});

// A short message (layout MessageDialog) that slides down from the top edge, stays a
// second and goes by itself; several may be on screen at once. No cover.
void showMessageDialog(const std::string& text);

// The settings panel inside `mask`, slid open and shut by `settingBtn` on `timeline`:
// the sound and music switches and the help button.
void addSettingPanel(const NodePtr& mask, const ButtonPtr& settingBtn, Timeline& timeline);

// Fills a loaded BuyGold layout with the four coin tiers of the current store channel and
// wires their buy buttons to the host's payment; onSuccess gets the coins of a completed
// purchase. With keepTip the panel's tip is left as the caller set it.
void initBuyGoldText(const NodePtr& panel, Handler onSuccess = {}, bool keepTip = false);

// The entrance of a modal panel: centred at (400, 240), from alpha 0 and scale 0 to 1 in
// Timing::POP_IN_FRAMES on the timeline, with the linear ease-out.
void popIn(const NodePtr& panel, Timeline& timeline);

}  // namespace bw
