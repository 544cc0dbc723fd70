/*
 * Registers the monster's component types with the engine in a single call.
 */
#include "src/ai/register_types.h"

#include "src/ai/attack_triger.h"
#include "src/ai/attack_trigger.h"
#include "src/ai/hurt_reaction.h"
#include "src/ai/npc_health.h"
#include "src/ai/patrol_point.h"
#include "src/ai/waypoint_group.h"
#include "src/ai/zombie_ai.h"
#include "src/ai/zombie_ai1.h"

namespace dusk {

void registerGameAiTypes() {
    registerComponent<ZombieAI>();
    registerComponent<ZombieAI1>();
    registerComponent<NPCHealth>();
    registerComponent<HurtReaction>();
    registerComponent<AttackTrigger>();
    // Not a repeat of the line above: attackTriger is a separate type that strikes when the player
    // leaves, while AttackTrigger only reports whether he is inside.
    registerComponent<attackTriger>();
    registerComponent<PatrolPoint>();
    registerComponent<WaypointGroup>();
}

}  // namespace dusk
