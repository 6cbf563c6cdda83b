/*
 * Caps Qt's global pool, so other tasks queued there also run singly.
 */
#include "AiutoPittura.h"

#include <QThreadPool>

void LimitaAiutoPittura()
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}
