/*
 * Forwards a component's requests to the host, reached through its object and that object's scene.
 * Routines and delayed calls are handed over with the component's own pointer as owner, so they
 * can be stopped or cancelled per component. All of this needs gameObject_, which stays null until
 * GameObject::Attach sets it, so a constructor must not call these methods; the creation step is
 * the earliest place.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"

namespace engine {

void Component::SetStepping(bool on) { scene().SetStepping(this, on); }

Host& Component::host() const { return gameObject_->GetScene().GetHost(); }
Scene& Component::scene() const { return gameObject_->GetScene(); }
const Time& Component::time() const { return host().time; }
Random& Component::random() const { return host().random; }
Input& Component::input() const { return host().input; }
PreferenceStore& Component::prefs() const { return host().prefs; }
ResourceStore& Component::resources() const { return host().resources; }
void Component::Log(std::string_view line) const { host().log.Write(line); }

RoutineId Component::StartRoutine(Routine routine) {
    // An inactive object cannot run routines, as on the usual hosts.
    if (!gameObject_->ActiveInHierarchy()) return 0;
    // Only the object's activity counts, not `enabled`: a disabled component on an active object
    // can still start routines.
    return host().routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { host().routines.Stop(id); }
void Component::StopAllRoutines() { host().routines.StopAll(this); }
bool Component::IsRoutineRunning(RoutineId id) const { return host().routines.IsRunning(id); }

void Component::InvokeImpl(std::string key, double delay, double repeat, std::function<void()> call) {
    host().delayedCalls.Add(this, std::move(key), delay, repeat, std::move(call));
}
void Component::CancelInvokeImpl(const std::string& key) { host().delayedCalls.Cancel(this, key); }
bool Component::IsInvokingImpl(const std::string& key) const { return host().delayedCalls.Pending(this, key); }

} // namespace engine
