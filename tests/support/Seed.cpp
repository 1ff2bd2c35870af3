/*
 * Builds a test's random generator, seeded from SEED when set, else from the system generator.
 */
#include "support/Seed.h"

#include <QString>

namespace vozaroz::test {

QRandomGenerator SeededRandom()
{
    quint32 seed = QRandomGenerator::system()->generate();
    if (qEnvironmentVariableIsSet("SEED")) {
        bool ok = false;
        seed = qEnvironmentVariable("SEED").toUInt(&ok);
        // An unreadable SEED stops the run.
        if (!ok)
            qFatal("SEED must be a whole number from 0 to 4294967295");
    }
    qInfo("random seed %u (SEED=%u replays it)", seed, seed);
    return QRandomGenerator(seed);
}

} // namespace vozaroz::test
