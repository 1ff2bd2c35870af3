#pragma once

#include <QRandomGenerator>

namespace vozaroz::test {

// The random generator of a test that makes random choices, seeded from SEED in the environment
// when it is set and from a fresh seed otherwise. The seed is printed first, so that running the
// test again with SEED=<seed> makes the same choices.
QRandomGenerator SeededRandom();

} // namespace vozaroz::test
