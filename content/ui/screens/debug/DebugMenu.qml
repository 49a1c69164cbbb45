import QtQuick
import Lumex

// The testers' debug menu over the whole game: the access-code popup, then the row of section buttons above the
// section area. It stays hidden until the hidden gesture or F10 opens it.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "DebugMenuViewController"
        fields: ({ closeBtn: menuClose, content: content, menu: menu, popup: popup, viewModel: menu })
    }

    Item {
        id: content
        objectName: "content"
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            color: Theme.deepShade
            MouseArea { anchors.fill: parent }
        }

        Card {
            id: popup
            objectName: "popup"
            width: 760
            height: popupColumn.height + 2 * Theme.spacing + Theme.lipHeight
            anchors.centerIn: parent
            Script {
                type: "DebugMenuPasswordPopup"
                fields: ({ confirmBtn: confirm, cancelBtn: cancel, closeBtn: popupClose, inputField: field })
            }
            Column {
                id: popupColumn
                x: Theme.spacing
                y: Theme.spacing
                width: parent.width - 2 * Theme.spacing
                spacing: Theme.spacing
                Heading { text: "Access code"; wrapMode: Text.NoWrap }
                TextField { id: field; objectName: "inputField"; width: parent.width; placeholder: "Code" }
                Row {
                    anchors.right: parent.right
                    spacing: Theme.gap
                    Button { id: cancel; objectName: "cancelBtn"; colour: Theme.neutral; text: "Cancel" }
                    Button { id: confirm; objectName: "confirmBtn"; text: "Confirm" }
                }
            }
            IconButton {
                id: popupClose
                objectName: "closeBtn"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Theme.gap
            }
        }

        Item {
            id: menu
            objectName: "menu"
            anchors.fill: parent
            Script {
                type: "DebugMenuViewModel"
                fields: ({ closeBtn: menuClose, systemBtn: systemButton, consoleBtn: consoleButton,
                           onboardingBtn: onboardingButton, debugBtn: debugButton, miscBtn: miscButton,
                           sections: [systemSection, consoleSection, onboardingSection, debugSection, miscSection] })
            }

            // The menu covers the game whole, so that what stands behind it does not show between its parts.
            Rectangle {
                anchors.fill: parent
                color: Theme.tray
            }
            Row {
                id: sectionButtons
                x: Theme.spacing
                y: Theme.spacing
                height: Theme.controlHeight
                spacing: Theme.gap
                Button { id: systemButton; objectName: "systemBtn"; colour: Theme.testerButton; text: "System" }
                Button { id: consoleButton; objectName: "consoleBtn"; colour: Theme.testerButton; text: "Console" }
                Button { id: onboardingButton; objectName: "onboardingBtn"; colour: Theme.testerButton; text: "Onboarding" }
                Button { id: debugButton; objectName: "debugBtn"; colour: Theme.testerButton; text: "Debug" }
                Button { id: miscButton; objectName: "miscBtn"; colour: Theme.testerButton; text: "Misc" }
            }
            IconButton {
                id: menuClose
                objectName: "closeBtn"
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing
                y: Theme.spacing
            }

            // The section on show.
            Rectangle {
                id: area
                x: Theme.spacing
                y: sectionButtons.y + sectionButtons.height + Theme.spacing
                width: parent.width - 2 * Theme.spacing
                height: parent.height - y - Theme.spacing
                radius: Theme.radius
                color: Theme.testerSection

                ScrollView {
                    id: systemSection
                    objectName: "systemSection"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    contentWidth: width
                    contentHeight: systemText.height
                    flickableDirection: Flickable.VerticalFlick
                    Script { type: "DebugSectionSystemInfoView"; fields: ({ sysLabel: systemText }) }
                    Label {
                        id: systemText
                        objectName: "sysLabel"
                        width: systemSection.width
                        color: Theme.testerText
                        font.pixelSize: Theme.testerTextSize
                        wrapMode: Text.Wrap
                    }
                }
                Item {
                    id: consoleSection
                    objectName: "consoleSection"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    Script { type: "DebugSectionConsoleView"; fields: ({ consoleLabel: consoleText, refreshBtn: refresh }) }
                    Label {
                        id: consoleText
                        objectName: "consoleLabel"
                        width: parent.width
                        color: Theme.testerText
                        wrapMode: Text.Wrap
                    }
                    Button {
                        id: refresh
                        objectName: "refreshBtn"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        colour: Theme.testerButton
                        text: "Refresh"
                    }
                }
                Item {
                    id: onboardingSection
                    objectName: "onboardingSection"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    Script { type: "DebugSectionOnboardingView"; fields: ({ skipOnboardingBtn: skip }) }
                    Button { id: skip; objectName: "skipOnboardingBtn"; colour: Theme.testerButton; text: "Skip onboarding step" }
                }
                Item {
                    id: debugSection
                    objectName: "debugSection"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    Script { type: "DebugSectionDebugView"; fields: ({ debugBtn: openDebugScreen }) }
                    Button { id: openDebugScreen; objectName: "openDebugScreenBtn"; colour: Theme.testerButton; text: "Open debug screen" }
                }
                ScrollView {
                    id: miscSection
                    objectName: "miscSection"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    contentWidth: width
                    contentHeight: miscButtons.height
                    flickableDirection: Flickable.VerticalFlick
                    Script {
                        type: "DebugSectionMiscView"
                        fields: ({ debugButtonTemplate: template, debugButtonsParent: miscButtons })
                    }
                    DebugMenuButton { id: template; objectName: "debugButtonTemplate"; visible: false }
                    Flow {
                        id: miscButtons
                        objectName: "debugButtonsParent"
                        readonly property string kind: "Group"
                        width: miscSection.width
                        spacing: Theme.gap
                    }
                }
            }
        }
    }
}
