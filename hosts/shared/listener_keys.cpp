/*
 * Compares a key string with the two reserved ones; any other string gives none.
 */
#include "hosts/shared/listener_keys.h"

namespace hosts {

ListenerKey listenerKeyOf(std::string_view keyString) {
    if (keyString == repeatScreenKey) return ListenerKey::repeatScreen;
    if (keyString == speechOnOffKey) return ListenerKey::speechOnOff;
    return ListenerKey::none;
}

}  // namespace hosts
