/*
 * The single program-wide generator, made on first use with state 1.
 */
#include "core/Random.h"

namespace kesr {

Random& programRandom()
{
    static Random random;
    return random;
}

} // namespace kesr
