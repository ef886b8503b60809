// The title screen, the main menu, and KeyClick.
#pragma once

#include <string_view>

#include "console/console.h"
#include "game/game_state.h"

namespace lj {

// The credit, 24 characters; the title screen and the game screen show it.
inline constexpr std::string_view kCreditText = "Door het Letterjagt-team";

void DrawMenuFrame(Console& con, GameState& gs);
void DrawBanner(Console& con, GameState& gs);
void DrawCreditLine(Console& con, GameState& gs);
void ShowTitleScreen(Console& con, GameState& gs);
void AskMenuChoice(Console& con, GameState& gs);
// The answer to every key a menu or prompt does not accept.
void KeyClick(Console& con);

}  // namespace lj
