// Control identifiers of the test dialogs (tests/platform/resources/test_dialogs.rc), shared by the
// resource script and the C++ tests.
#pragma once

// "EDITDLG": a name edit, OK (the default button) and Cancel.
#define IDC_EDIT_LABEL 100
#define IDC_EDIT_NAME 101

// "LISTDLG": a sorted list box and a drop-down list combo box.
#define IDC_LIST_ITEMS 201
#define IDC_LIST_KIND 202

// "OPTIONSDLG": two groups of auto radio buttons and two check boxes.
#define IDC_OPT_SIZE_GROUP 300
#define IDC_OPT_SMALL 301
#define IDC_OPT_MEDIUM 302
#define IDC_OPT_LARGE 303
#define IDC_OPT_ALIGN_GROUP 310
#define IDC_OPT_LEFT 311
#define IDC_OPT_RIGHT 312
#define IDC_OPT_BOLD 321
#define IDC_OPT_ITALIC 322

// "NOTEDLG": a multi-line edit that keeps Enter (ES_WANTRETURN).
#define IDC_NOTE_TEXT 401
