#pragma once

#include <QString>

class QWidget;

// The page of a back-office module, made anew each time the module is
// selected (a page loads its data when it is made). Every module's page is
// made here, by module id; a module without a page yet gets an empty one.
// The page carries its module id in the property adminModuleIdProperty.
QWidget *createAdminModulePage(const QString &moduleId);

inline constexpr char adminModuleIdProperty[] = "adminModuleId";
