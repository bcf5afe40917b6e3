/*
 * Holds the window's fixed texts as pairs, English then Chinese, in constant tables. Entries name
 * their control by its object name: DemoMain walks the button and status tables once to build the
 * controls and again to set their captions, so an entry's place there decides where its control
 * stands. The accessors return spans over the static arrays, with nothing copied.
 */
#include "DemoMainTexts.h"

const Text kDemoTitle = {"QV Curve Control Demo V1.0", "QV连续轨迹控制卡功能演示程序 V1.0"};
const Text kCloseQuestion = {"be modified ，are you save?", "命令区已被修改，需要保存命令区中的指令吗?"};

namespace {

// Page number of an entry that is not a tab; the caption code looks at the page only for tab
// widgets.
constexpr int kOwn = -1;

// These controls are created elsewhere, so each name has to match an object name exactly; one that
// matches nothing is skipped. For tab widgets the number is the position in which the page was
// added. The & marks the shortcut letter, so Open File answers to Alt+O in both languages.
const Caption kCaptions[] = {
    // Pages, groups and file buttons.
    {"MotionPage", 0, {"Initializtion", "初始设置"}},
    {"MotionPage", 1, {"Interpolation", "插补"}},
    {"MotionPage", 2, {"IO Control", "IO控制"}},
    {"MotionPage", 3, {"Axis Control", "单轴控制"}},
    {"MotionPage", 4, {"Curve Motion", "连续运动"}},
    {"PageControl1", 0, {"Axis Status", "单轴状态"}},
    {"PageControl1", 1, {"Crd Status", "坐标状态"}},
    {"PageControl1", 2, {"Command Status", "命令状态"}},
    {"PGMemo", 0, {"Cmd View Area", "命令显示区"}},
    {"PGMemo", 1, {"File Run Area", "文件执行区"}},
    {"AxisPosition", kOwn, {"Axis Position", "轴实际位置"}},
    {"Axis1", kOwn, {"Axis 1:", "轴1:"}},
    {"Axis2", kOwn, {"Axis 2:", "轴2:"}},
    {"Axis3", kOwn, {"Axis 3:", "轴3:"}},
    {"btnOpenFile", kOwn, {"Open File(&O)", "打开文件(&O)"}},
    {"btnSaveFile", kOwn, {"Save File(&S)", "保存文件(&S)"}},
    {"btnExit", kOwn, {"Exit(&X)", "退出程序(&X)"}},
    {"btnEditFile", kOwn, {"Clear content(&C)", "清空命令区(&C)"}},
    {"btnSaveCmd", kOwn, {"Save", "保存"}},
    {"btnClearCmd", kOwn, {"Clear", "清除"}},
    {"LbAxisStsNote", kOwn, {"Red -- 1 , Gray -- 0.", "红色代表对应位被置为1，灰色代表对应位被置为0。"}},
    {"LbCrdStsNote", kOwn, {"Red -- 1 , Gray -- 0.", "红色代表对应位被置为1，灰色代表对应位被置为0。"}},
};

// The window sets three buttons to a row, not two as the lines here: btnOpen, btnClose and HardRst
// share the first, and the twelve fill four.
const Caption kPage0[] = {
    {"btnOpen", kOwn, {"Open QV", "打开控制卡"}},        {"btnClose", kOwn, {"Close QV", "关闭控制卡"}},
    {"HardRst", kOwn, {"Hard Reset", "硬件复位"}},       {"Reset", kOwn, {"Software Reset", "软件复位"}},
    {"DrvRst", kOwn, {"Driver Reset", "驱动器复位"}},    {"btnLimt", kOwn, {"Limit Status", "限位电平"}},
    {"OpenAxis", kOwn, {"Open Axis", "轴驱动使能"}},     {"CtrlMode", kOwn, {"Control Mode", "运动模式"}},
    {"btnAlarm", kOwn, {"Alarm", "报警开关"}},           {"SetStrtVel", kOwn, {"Set Start Vel", "起跳频率"}},
    {"SetStpAcc", kOwn, {"Set Stop Acc", "停止加速度"}}, {"SetMaxVel", kOwn, {"Set Max Vel", "最大速度"}},
};

// Eighteen entries make six rows. Inserting one moves all that follow: LnXY, at index 4, stands in
// row 1, column 1, and would shift to column 2.
const Caption kPage1[] = {
    {"MvXY", kOwn, {"Move XY", "设定XY起点"}},
    {"MvXYZ", kOwn, {"Move XYZ", "设定XYZ起点"}},
    {"SetSynVel", kOwn, {"Set Syn Vel", "设置速度"}},
    {"SetSynAcc", kOwn, {"Set Syn Acc", "设置加速度"}},
    {"LnXY", kOwn, {"LnXY", "两轴直线插补"}},
    {"LnXYZ", kOwn, {"LnXYZ", "三轴直线插补"}},
    {"ArcXY1", kOwn, {"ArcXY", "XY圆弧1插补"}},
    {"ArcXY2", kOwn, {"ArcXYP", "XY圆弧2插补"}},
    {"ArcYZ1", kOwn, {"ArcYZ", "YZ圆弧1插补"}},
    {"ArcYZ2", kOwn, {"ArcYZP", "YZ圆弧2插补"}},
    {"ArcZX1", kOwn, {"ArcZX", "ZX圆弧1插补"}},
    {"ArcZX2", kOwn, {"ArcZXP", "ZX圆弧2插补"}},
    {"SetDFlag", kOwn, {"Set Dcc Flag", "设置减速标志"}},
    {"btnStrtList", kOwn, {"StrtList", "打开缓冲区"}},
    {"btnEndList", kOwn, {"EndList", "关闭缓冲区"}},
    {"btnAddList", kOwn, {"AddList", "重新打开缓冲区"}},
    {"btnStrtMtn", kOwn, {"StrtMtn", "启动缓冲区运动"}},
    {"btnGetMtnNo", kOwn, {"GetMtnNm", "读取执行段号"}},
};

const Caption kPage2[] = {
    {"btnIoInput", kOwn, {"Input Control", "16路IO输入标志"}},
    {"btnIOOutput", kOwn, {"Output Control", "16路IO输出标志"}},
};

const Caption kPage3[] = {
    {"btnSetAltPos", kOwn, {"Set Actual Position", "设置轴实际位置"}},
    {"btnCaptHome", kOwn, {"CaptHome", "设置Home捕获"}},
    {"btnRstSts", kOwn, {"RstSts", "清除轴状态位"}},
    {"btnClrSts", kOwn, {"Clear Status", "清除轴状态"}},
    {"btnZeroPos", kOwn, {"ZeroPos", "清除轴位置"}},
};

// Button numbers do not follow the table: the first row is Button35, Button40 and Button36, the
// second Button39, Button37 and Button38.
const Caption kPage4[] = {
    {"Button35", kOwn, {"X＋", "X＋"}},
    {"Button40", kOwn, {"X－", "X－"}},
    {"Button36", kOwn, {"Y＋", "Y＋"}},
    {"Button39", kOwn, {"Y－", "Y－"}},
    {"Button37", kOwn, {"Z＋", "Z＋"}},
    {"Button38", kOwn, {"Z－", "Z－"}},
    {"btnRunCmd", kOwn, {"Run Command", "启动运动"}},
    {"btnRestoreMtn", kOwn, {"RestoreMtn", "继续运动"}},
    {"btnEStpMtn", kOwn, {"EStpMtn", "立即停止"}},
    {"btnStpMtn", kOwn, {"StpMtn", "平滑停止"}},
    {"btnOverride", kOwn, {"Override", "速度倍率"}},
};

// Bits 12 and 13 have no row, so place and bit part company near the end: bit 14 is the thirteenth
// entry. The control name is also the stem of its three indicators, such as Lb_HomeCaptAxis1.
const StatusRow kAxisRows[] = {
    {"Lb_MtnDone", 0, {"Motion Done", "运动完成"}},
    {"Lb_ServoAlm", 1, {"Servo Alarm", "伺服报警"}},
    {"Lb_BrkReached", 2, {"Brk Pnt Reached", "断点到"}},
    {"Lb_Captured", 3, {"Pos Captured", "位置捕获到"}},
    {"Lb_MtnErr", 4, {"Motion Error", "运动错误"}},
    {"Lb_PosLmtTriggered", 5, {"Pos Lmt Trig", "正限位动作"}},
    {"Lb_NegLmtTriggered", 6, {"Neg Lmt Trig", "负限位动作"}},
    {"Lb_HostCmdErr", 7, {"Host Cmd Err", "主机命令出错"}},
    {"Lb_LoopClosed", 8, {"Loop Closed", "闭环控制"}},
    {"Lb_AxisOn", 9, {"Axis On", "轴开启"}},
    {"Lb_InMtn", 10, {"Axis In Motion", "轴在运动"}},
    {"Lb_LmtOn", 11, {"Lmt Enabled", "限位开关有效"}},
    {"Lb_HomeCapt", 14, {"Home Capture", "Home捕捉"}},
    {"Lb_IndexCapt", 15, {"Index Capture", "Index捕捉"}},
};

// Here the bit goes into the indicator's name, Lb_CrdStsShowBit4 for bit 4, so a bit must not
// appear twice.
const StatusRow kCrdRows[] = {
    {"Lb_CrdStsBit0", 0, {"All Motion done or no cmd", "所有运动完成/无插补指令"}},
    {"Lb_CrdStsBit1", 1, {"Interp input finish", "缓冲区插补指令编程结束"}},
    {"Lb_CrdStsBit2", 2, {"Sample time too small", "伺服周期过小"}},
    {"Lb_CrdStsBit3", 3, {"Crd command error", "面向坐标系的指令错误"}},
    {"Lb_CrdStsBit4", 4, {"Single segment finished", "单段轨迹运动完成"}},
    {"Lb_CrdStsBit5", 5, {"Max acc exceeded", "加速度超限报警"}},
    {"Lb_CrdStsBit6", 6, {"Auto stop enabled", "异常时自动停允许"}},
    {"Lb_CrdStsBit7", 7, {"Immediately Interp mode", "立即插补状态"}},
    {"Lb_CrdStsBit8", 8, {"No crd projections CMD", "当前无映射坐标系命令"}},
    {"Lb_CrdStsBit9", 9, {"Axis error", "相关电机轴异常错误"}},
    {"Lb_CrdStsBit10", 10, {"Crd Motion error", "坐标系运动异常错误"}},
};

// The position is the tab's page number on MotionPage; the arrays differ in length, hence spans.
const std::span<const Caption> kPages[] = {kPage0, kPage1, kPage2, kPage3, kPage4};

}  // namespace

std::span<const Caption> MainCaptions() { return kCaptions; }
// The index is not checked: page must be 0 to 4.
std::span<const Caption> PageButtons(int page) { return kPages[page]; }
std::span<const StatusRow> AxisStatusRows() { return kAxisRows; }
std::span<const StatusRow> CrdStatusRows() { return kCrdRows; }
