/*
 * Opens a topology window only while the session has an active interface table, and returns null
 * otherwise.
 */
#include "topology/topologycommands.h"

#include "core/mdichild.h"
#include "core/session.h"
#include "core/tmainform.h"
#include "topology/tdisplaytopology.h"

TDisplayTopology *displayTopology1Click(TMainForm &main)
{
    if (!session().activeIfTable)
        return nullptr;
    auto *form = new TDisplayTopology(main);
    MdiChild::open(main, form, session().displayTopology, QSize());
    return form;
}
