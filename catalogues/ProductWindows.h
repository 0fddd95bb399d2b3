#pragma once
// The global windows of the product catalogues and their prefix groups.

#include <QWidget>
#include <functional>

// Creates ModProdIZZ, AllProdIZZR, Produkty, PrefixF, AddProdN and AddPref, in this
// order (their order at start-up), with the given parent; step runs after each one.
void createProductWindows(QWidget *parent, const std::function<void()> &step = {});
