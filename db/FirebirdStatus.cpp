/*
 * Turns a Firebird status vector into text, fb_interpret taking one message per step.
 */
#include "db/FirebirdStatus.h"

QString firebirdStatusText(const ISC_STATUS *status)
{
    QString text;
    char buffer[512];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        text += QString::fromLocal8Bit(buffer) + QLatin1Char('\n');
    return text.trimmed();
}
