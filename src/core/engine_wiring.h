#pragma once
// Points the turn engine's hooks at the real board queries, decisions, settings and run
// state. Services calls it once it has built every core service.
namespace quelm {

struct Services;
void install_engine_hooks(Services& s);

}  // namespace quelm
