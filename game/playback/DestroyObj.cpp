/*
 * Destroys the whole owning game object, this component along with it.
 */
#include "game/playback/DestroyObj.h"

#include "engine/core/GameObject.h"

void DestroyObj::Delete() { qv::Destroy(&gameObject()); }
