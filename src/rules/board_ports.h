#pragma once
// Connects the routers' ports to the board: the player and other units, the unit factory
// and the board's pictures. Called once by the app after it made the facade.
namespace quelm {

class EventRouters;
class UnitWorld;
struct Services;

void install_board_ports(EventRouters& events, Services& s, UnitWorld& world);

}  // namespace quelm
