// The Effect base class: every operation has a default, so an effect overrides only what
// it needs.
#include "render/effect.h"

Effect::Effect(KaleidoscopeScene& owner) : kaleidoscope(owner) {}
Effect::~Effect() = default;

void Effect::start() {}
void Effect::update() {}
void Effect::drawWedge() {}
void Effect::beginDraw() {}
void Effect::endDraw() {}
bool Effect::clipsToWedge() { return true; }
bool Effect::accumulatesFrames() { return false; }
bool Effect::drawsReflection() { return true; }
bool Effect::wantsAfterglow() { return false; }
void Effect::shiftSceneTimes(float) {}
