/*
 * Returns the process to its start-up condition so that several runs can share one process. The
 * work goes in three stages: objects made by earlier runs are released, registries are emptied and
 * filled again, then hooks and settings get their initial values. The order matters, since a user
 * must go before what it uses and a registry must be empty before its classes register again.
 */
#include "app/ProgramState.h"

#include "CpMgmt/CmdPro/AdapterInfo/AppVersionCp.h"
#include "CpMgmt/CmdPro/AdapterInfo/ShowSummaryCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpControllerMgmt.h"
#include "CpMgmt/CpFactory.h"
#include "app/CpRegistrations.h"
#include "app/ParserRegistrations.h"
#include "cli/ParserFactory.h"
#include "cli/ParserUtil.h"
#include "core/LastStatus.h"
#include "core/LogFiles.h"
#include "core/VxAlloc.h"
#include "core/VxFormat.h"
#include "core/VxPrint.h"
#include "ctrl/BzUt2DataProvider.h"
#include "ctrl/ControllerMgmt.h"
#include "ctrl/FrameMemo.h"
#include "ctrl/OsServices.h"
#include "ctrl/WinExpLd.h"
#include "ctrl/WindowsControllerExplorer.h"
#include "raid/CbxData.h"
#include "raid/DriveMixRules.h"
#include "raid/RaidElementFactory.h"
#include "raid/RaidManager.h"
#include "raid/RmDataFactory.h"

void resetProgramState() {
    // What runs made, users first: the RAID managers hold their controllers,
    // controllers hold the storage library's provider.
    RaidManager::forgetRegistrations();
    CpControllerMgmt::getInstance()->reset();
    CbxData::releaseAll();
    WindowsControllerExplorer::getInstance()->releaseFound();
    BzUt2DataProvider::release();
    WinOsServices::release();
    DriveMixRules::deleteAll();
    FrameMemo::closeRun();

    // Registries, emptied and filled as at start-up.
    reregisterControllerClasses();
    reregisterCpControllerCreators();
    // Clearing comes first in each pair: without it the registration call would meet a factory
    // that still holds the same codes.
    CpFactory::getInstance()->clear();
    registerCpClasses();
    ParserFactory::getInstance()->clear();
    registerParserClasses();
    // These two are only emptied; unlike the two factories above, no registration call for them
    // follows here.
    RaidElementFactory::getInstance()->clear();
    RmDataFactory::getInstance()->clear();

    // Hooks, settings and the words a run leaves behind.
    AppVersionCp::setOemIdQuery(nullptr);
    WinExpLd::setExposeAnswer(nullptr);
    ShowSummaryCp::forgetReportFiles();
    ParserUtil::forgetFileName();
    OsVxPrint* printer = OsVxPrint::getInstance();
    printer->reset();
    printer->setConsoleSink(nullptr, nullptr);
    resetLogFiles();
    takeLastStatus();
    vxAllocFailAfter(-1);
    PackedFormatArgs::resetMismatches();
}
