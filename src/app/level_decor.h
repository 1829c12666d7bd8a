#pragma once
// The in-game display over each level screen and the glory level-up choice.
#include <memory>

namespace quelm {

class GameApp;
class ILevelUpChoice;
class IRunEndFlow;
class RunEndFlow;
void install_level_decor(GameApp& app);
std::unique_ptr<ILevelUpChoice> make_level_up_choice(GameApp& app);
// The options menu's quit through the run-end flow (score record, graveyard, dust depth).
std::unique_ptr<IRunEndFlow> make_quit_flow(RunEndFlow& flow);

}  // namespace quelm
