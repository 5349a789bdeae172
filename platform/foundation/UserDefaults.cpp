#include "UserDefaults.h"
// Placeholder so the tree links; replaced by the real implementation.
UserDefaults::UserDefaults(const QString &, QObject *parent) : QObject(parent) {}
UserDefaults::~UserDefaults() = default;
