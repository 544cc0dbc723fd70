#pragma once
// The firearm in the hand, one of the item switcher's held items. It fires hitscan shots
// from the centre of the view in one of four modes, marks what it hits (splinters, dust,
// blood), pushes loose bodies, hurts creatures through "ApplyDamage", zooms to its aim
// position (with a full-screen scope for a sniper sight), kicks the view on each shot and
// reloads from the ammunition in the inventory. The rounds in the magazine are mirrored into
// the inventory as the amount of the weapon's own item, so the tab panel shows them.
#include "src/config/parse_primitives.h"
#include "src/player/field_of_view_setting.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/physics/collision.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace dusk {
class AudioSource;
}
class ActiveState;
class InputManager;
class Inventory;
class ScriptManager;

class WeaponController : public dusk::Component {
    DUSK_COMPONENT(WeaponController)
public:
    enum class fireMode { None = 0, Semi = 1, Auto = 2, Burst = 3, Shotgun = 4 };
    enum class Aim { Simple = 0, Sniper = 1 };

    // One row of the mark table: what a shot leaves on a surface of this tag.
    struct m_bulletmarks {
        DUSK_STRUCT(m_bulletmarks)
        std::string Tag;
        dusk::Ref<dusk::GameObject> BulletHole;
        bool isFlesh = false;  // a creature: the mark is blood and the hit does damage
    };

    // ---- on-screen fire and reload buttons, shown while the weapon is in hand
    dusk::Ref<dusk::GameObject> button1, button2;

    fireMode currentMode = fireMode::Semi;
    fireMode firstMode = fireMode::Semi;
    fireMode secondMode = fireMode::Burst;  // None: the switch key does nothing
    Aim aimMode = Aim::Simple;
    Kelvane::Parser::ParsePrimitives parser;
    dusk::Ref<ScriptManager> scriptManager;
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<ActiveState> acState;
    dusk::Ref<Inventory> inventory;

    // ---- rounds
    int weaponID = -1;   // the weapon's own item; -1 turns the inventory mirror off
    int bulletsID = -1;  // its ammunition item; -1 turns the inventory mirror off
    int bulletsRemaining = 0;
    int bulletsPerMag = 20;
    int bullets = 0;  // spare rounds, as the inventory counts them

    // ---- shots
    int layerMask = -1;
    int damage = 20;
    float fireRate = 0.1f;
    float fireRateFirstMode = 0.1f, fireRateSecondMode = 0.1f;
    float range = 250.0f;
    float hitforce = 20.0f;

    // ---- aiming
    glm::vec3 aimPosition{0.0f};
    bool aiming = false;
    glm::vec3 curVect{0.0f};
    glm::vec3 hipPosition{0.0f};
    float aimSpeed = 0.25f;
    float zoomSpeed = 0.5f;
    int FOV = 40;
    float scopeTime = 0.0f;
    bool inScope = false;
    dusk::AssetRef<dusk::Texture> scopeTexture;

    int shotsPerBurst = 3;
    float burstTime = 0.07f;
    int pelletsPerShot = 10;

    // ---- kick
    dusk::Ref<dusk::GameObject> kickGO;
    float kickUp = 0.5f, kickSideways = 0.5f;

    std::vector<m_bulletmarks> Bulletmarks;
    std::vector<std::string> tags;

    // ---- sounds and clips
    dusk::Ref<dusk::AudioSource> aSource;
    dusk::AssetRef<dusk::AudioClip> soundDraw, soundFire, soundEmpty, switchModeSound;
    dusk::Ref<dusk::Animation> weaponAnim;
    std::string fireAnim = "Fire";
    float fireAnimSpeed = 1.0f;
    std::string drawAnim = "Draw";
    float drawAnimSpeed = 1.0f;
    std::string hideAnim = "Hide";
    float hideAnimSpeed = 1.0f;
    std::string reloadAnim = "Reload";
    float reloadAnimSpeed = 1.0f;
    std::string switchAnim = "SwitchAnim";
    std::string idleAnim;

    dusk::Ref<dusk::MeshRenderer> muzzleFlash;
    dusk::Ref<dusk::Light> muzzleLight;
    dusk::Ref<dusk::Camera> mainCamera, wepCamera;

    // ---- state
    bool reloading = false;
    bool selected = false;
    bool canSwicthMode = true;
    bool draw = false;
    bool bursting = false;
    bool muzzleShow = false;
    float nextFireTime = 0.0f;
    float camFOV = 60.0f;
    bool wallHit = false;

    // ---- keys
    dusk::KeyCode ZoomKey = dusk::KeyCode::Mouse1;
    dusk::KeyCode SwitchFireModeKey = dusk::KeyCode::M;
    dusk::KeyCode FireKey = dusk::KeyCode::None;
    dusk::KeyCode ReloadKey = dusk::KeyCode::None;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onGUI() override;

    // ---- messages of the item switcher
    void Select();
    void Deselect();
    void LoaderSetItemEnabled();
    void WallHit(bool hit);

    // ---- shots, also reachable by name (level events, the console)
    void FireOneBullet();
    void FireShotgun();
    dusk::Routine FireBurst();
    dusk::Routine Reload();
    dusk::Routine OutOfAmmo();

    // The last shot's hit (null object when it hit nothing).
    const dusk::RaycastHit& lastHit() const { return hit; }

private:
    dusk::GameObject* model() const;
    // The player's chosen view widens both the aim and the normal angle alike.
    float viewScale() const;
    void mirrorInventory();
    void readKeys();
    void handleFireKeys();
    void handleAim();
    void moveModelTo(const glm::vec3& target);
    void zoomView();
    void setModelRenderers(bool on);
    bool fireGateOpen();
    void castShot();
    void placeMark(const dusk::RaycastHit& at);
    void recoil();
    void playClip(const std::string& name, float speed);
    float clipSeconds(const std::string& name, float speed) const;
    void setLeanEnabled(bool on);
    void setButtons(bool on);
    dusk::Routine DrawWeapon();
    dusk::Routine HideWeapon();
    dusk::Routine SwitchMode(bool toFirst);

    dusk::RaycastHit hit;
    bool hitSomething_ = false;
    dusk::Ref<FieldOfViewSetting> viewSetting_;
};

DUSK_ENUM(WeaponController::fireMode, {"None", WeaponController::fireMode::None},
          {"Semi", WeaponController::fireMode::Semi}, {"Auto", WeaponController::fireMode::Auto},
          {"Burst", WeaponController::fireMode::Burst}, {"Shotgun", WeaponController::fireMode::Shotgun})
DUSK_ENUM(WeaponController::Aim, {"Simple", WeaponController::Aim::Simple}, {"Sniper", WeaponController::Aim::Sniper})
