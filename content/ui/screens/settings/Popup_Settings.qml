import QtQuick
import Lumex
import Lumex.Widgets

// The settings: sound, frame rate and notifications on the left; graphics, the language and the account on the right;
// the player's id and the game's version along the foot.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "SettingsDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, componentsObject: sections,
                   toSButton: privacy, signButton: sign, signButtonTopText: signTop, signButtonImage: signIcon,
                   deleteUserButton: deleteAccount, switchAccountButton: switchAccount,
                   lowQualityButton: low, mediumQualityButton: medium, highQualityButton: high,
                   versionText: version })
    }

    // The sections, each a behaviour on this one object, in the order they are told of an opening.
    Item {
        id: sections
        Script {
            type: "AudioSettingsComponent"
            fields: ({ musicSlider: musicSlider, soundsSlider: soundsSlider, musicToggle: musicToggle,
                       soundsToggle: soundsToggle })
        }
        Script { type: "FpsSettingsComponent"; fields: ({ fpsLimiterToggle: fpsToggle, fpsSelector: fpsSelector }) }
        Script { type: "LocalizationSettingsComponent"; fields: ({ languageSelector: languageSelector }) }
        Script { type: "PlayerIdSettingsComponent"; fields: ({ playerIdTextbox: playerId }) }
        Script { type: "NotificationSettingsComponent"; fields: ({ toggle: notificationsToggle }) }
    }

    // The quality in force takes no input, and shows as the chosen one.
    component QualityButton: GameButton {
        width: (parent.width - 2 * Theme.gap) / 3
        selected: !enabled
        colour: selected ? Theme.go : Theme.premium
    }
    component SectionTitle: Label {
        width: parent.width
        height: 48
        color: Theme.muted
        font.pixelSize: Theme.smallTextSize
    }
    component SettingRow: Item {
        property alias iconKey: rowIcon.key
        property alias textKey: rowText.textKey
        default property alias control: rowControl.data
        width: parent.width
        height: Theme.controlHeight
        Icon {
            id: rowIcon
            width: 56
            height: 56
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: rowText
            property string textKey: ""
            anchors.left: rowIcon.right
            anchors.leftMargin: Theme.gap
            anchors.right: rowControl.left
            anchors.rightMargin: Theme.gap
            anchors.verticalCenter: parent.verticalCenter
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: rowText.textKey }) }
        }
        Row {
            id: rowControl
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacing
        }
    }

    DialogFrame {
        id: frame
        cardWidth: 1560
        // As tall as its sections and foot, so that no empty band is left where a control is hidden.
        cardHeight: frame.heading.y + frame.heading.height + 2 * Theme.gap + 2 * Theme.spacing + Math.max(left.height, right.height)
                    + foot.height

        // Left: what the game sounds and moves like, and when it calls the player back.
        Column {
            id: left
            anchors.left: parent.left
            anchors.top: parent.top
            width: (parent.width - 2 * Theme.spacing) * 0.56
            spacing: Theme.gap / 2

            SectionTitle { Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Settings/Sound" }) } }
            SettingRow {
                iconKey: "Icon_Music"
                textKey: "UI/Settings/Music"
                Slider { id: musicSlider; width: 360; anchors.verticalCenter: parent.verticalCenter }
                Toggle {
                    id: musicToggle
                    anchors.verticalCenter: parent.verticalCenter
                    Script { type: "UIToggleButton" }
                    Script { type: "AudioToggle"; fields: ({ toggle: musicToggle, controlType: "Music" }) }
                }
            }
            SettingRow {
                iconKey: "Icon_Sound"
                textKey: "UI/Settings/Sounds"
                Slider { id: soundsSlider; width: 360; anchors.verticalCenter: parent.verticalCenter }
                Toggle {
                    id: soundsToggle
                    anchors.verticalCenter: parent.verticalCenter
                    Script { type: "UIToggleButton" }
                    Script { type: "AudioToggle"; fields: ({ toggle: soundsToggle, controlType: "Sfx" }) }
                }
            }
            SectionTitle { Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Settings/Game" }) } }
            SettingRow {
                iconKey: "Icon_Speed"
                textKey: "UI/Settings/LimitFrameRate"
                Dropdown { id: fpsSelector; width: 240; anchors.verticalCenter: parent.verticalCenter }
                Toggle { id: fpsToggle; anchors.verticalCenter: parent.verticalCenter; Script { type: "UIToggleButton" } }
            }
            SettingRow {
                iconKey: "Icon_Bell"
                textKey: "UI/Settings/Notifications"
                Toggle {
                    id: notificationsToggle
                    anchors.verticalCenter: parent.verticalCenter
                    Script { type: "UIToggleButton" }
                }
            }
        }

        // Right: how finely the map is drawn, how the game speaks, and the player's account.
        Column {
            id: right
            anchors.right: parent.right
            anchors.top: parent.top
            width: (parent.width - 2 * Theme.spacing) * 0.44
            spacing: Theme.gap / 2

            SectionTitle { Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Settings/Graphics" }) } }
            Row {
                width: parent.width
                spacing: Theme.gap
                QualityButton { id: low }
                QualityButton { id: medium }
                QualityButton { id: high }
            }
            SettingRow {
                iconKey: "Icon_Language"
                textKey: "UI/Settings/Language"
                z: 10
                // Narrower on a 4:3 screen, so that the row keeps its whole label beside it.
                Dropdown {
                    id: languageSelector
                    width: Math.min(400, right.width * 0.55)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            SectionTitle {
                // Where this machine offers no account control, there is no account section.
                visible: sign.visible || switchAccount.visible || privacy.visible || deleteAccount.visible
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/Settings/Account" }) }
            }
            Item {
                width: parent.width
                height: Theme.controlHeight
                visible: sign.visible
                Icon { id: signIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    id: signTop
                    anchors.left: signIcon.right
                    anchors.leftMargin: Theme.gap
                    anchors.right: sign.left
                    anchors.rightMargin: Theme.gap
                    anchors.verticalCenter: parent.verticalCenter
                }
                GameButton { id: sign; width: 300; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
            }
            GameButton {
                id: switchAccount
                width: parent.width
                colour: Theme.neutral
            }
            GameButton {
                id: privacy
                width: parent.width
                colour: Theme.neutral
            }
            GameButton {
                id: deleteAccount
                width: parent.width
                colour: Theme.stop
            }
        }

        // The foot: who the player is to the railway office, and which game this is.
        Rectangle {
            id: foot
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 96
            radius: Theme.smallRadius
            color: Theme.track
            Label {
                id: playerId
                anchors.left: parent.left
                anchors.leftMargin: Theme.spacing
                anchors.right: version.left
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Theme.smallTextSize
                color: Theme.muted
                wrapMode: Text.NoWrap
            }
            Label {
                id: version
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Theme.smallTextSize
                color: Theme.muted
                wrapMode: Text.NoWrap
                horizontalAlignment: Text.AlignRight
            }
        }
    }
}
