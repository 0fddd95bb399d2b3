#pragma once
// The global windows of the dish catalogue, each created once at start-up at its own
// place in the program's creation order: Potrawy (15th), AddPotrawy (19th), WybProd (22nd).

class QWidget;

namespace DishWindows {

void createPotrawy(QWidget *parent);
void createAddPotrawy(QWidget *parent);
void createWybProd(QWidget *parent);
// All three in that order (tests, or a start-up that needs no interleaving).
void createAll(QWidget *parent);
// Deletes them; their guarded pointers become null.
void destroyAll();

} // namespace DishWindows
