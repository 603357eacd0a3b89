#pragma once

// The checks bench_core makes before it measures: the OpenSSL peers do the same work as ours, byte for
// byte. False with the fault when they do not.
#include <QString>

bool PipelinesAgree(QString& fault);
bool MessagesAgree(QString& fault);
