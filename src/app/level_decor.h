#pragma once
// The in-game display over each level screen and the glory level-up choice.
#include <memory>

namespace quelm {

class GameApp;
class ILevelUpChoice;
void install_level_decor(GameApp& app);
std::unique_ptr<ILevelUpChoice> make_level_up_choice(GameApp& app);

}  // namespace quelm
