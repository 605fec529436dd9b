/*
 * Builds, caches and hands out a large SQLite database of generated meeting records for
 * benchmarks. meetingDatabase() looks for the cached file in the data folder and checks its row
 * counts and schema version. When the file is missing or does not match, it generates it: one
 * seeded Random draws from fixed pools of names, companies, rooms and texts, and fill writes the
 * rows through one prepared Insert per table inside a single transaction, into a temporary file
 * that is then renamed into place. Every value comes from the fixed seed and a fixed order of
 * draws, so any change to a pool, a draw or its order must raise generatorVersion, or a stale
 * cached file would be reused. writableMeetingDatabase hands out a fresh copy for benchmarks that
 * change the data, and databaseBytes reports its size on disk.
 */
#include "meetingdata.h"

#include "benchrandom.h"

#include "db/meetingschema.h"
#include "db/schemaversion.h"
#include "platform/data/connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace quorv::bench {

namespace {

// Raise it whenever the generated content changes, so that an older cached file is not reused.
constexpr int generatorVersion = 1;
// Seeds the single Random that fill(sqlite3*) starts from. Together with the fixed order of draws,
// it fixes every value in the file, so changing it changes the content and calls for a new
// generatorVersion.
constexpr quint64 generatorSeed = 0x5eed2015'0000c0deULL;

// Never returns, which is why callers need no error path after it. std::exit destroys no automatic
// objects, so the caller's open statements and connections are not finalized by their destructors.
// Status 2 marks a failure to provide the data.
[[noreturn]] void die(const QString &message)
{
    std::fprintf(stderr, "meeting data: %s\n", qPrintable(message));
    std::exit(2);
}

// A non-empty QUORV_BENCH_DATA in the environment wins; otherwise the folder fixed at build time
// by QUORV_BENCH_DATA_DIR is used. Both the cached file and the work copies live under it.
QString dataFolder()
{
    const QString overridden = qEnvironmentVariable("QUORV_BENCH_DATA");
    return overridden.isEmpty() ? QStringLiteral(QUORV_BENCH_DATA_DIR) : overridden;
}

// ---- Calendar arithmetic on days since 1970-01-01 ----

struct CivilDate
{
    int year;
    int month;
    int day;
};

// Moves January and February to the end of the previous year so that a leap day is the last day of
// its year. It counts whole 400-year eras of 146097 days and subtracts 719468, the distance from
// the start of era 0 to 1970-01-01. For 1970-01-01: year becomes 1969, era 4, yearOfEra 369,
// dayOfYear 306, dayOfEra 135080, and 4 * 146097 + 135080 - 719468 = 0.
qint64 daysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    // Subtracting 399 before dividing makes the division round down for negative years, so
    // yearOfEra always stays within 0 to 399.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = int(year - era * 400);
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Inverse of daysFromCivil over the same March-based eras. For day 0: days becomes 719468, era 4,
// dayOfEra 135080, yearOfEra 369, dayOfYear 306, shifted 10, so month 1 and day 1. The year is 369
// + 1600 + 1 = 1970, because January belongs to the civil year after its March-based year.
CivilDate civilFromDays(qint64 days)
{
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = int(days - era * 146097);
    // The terms with 1460, 36524 and 146096 take out the leap days of the 4-, 100- and 400-year
    // cycles, so that dividing by 365 gives the right year even on the last day of a leap year.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Gives the month counted from March, 0 to 11: (5 * 306 + 2) / 153 = 10, which is January.
    const int shifted = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const int month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {int(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// Minutes since 1970-01-01 00:00 as the stored text "YYYY-MM-DD HH:MM:SS".
std::string stamp(qint64 minutes)
{
    // Splits minutes into a day number and a minute of the day, and always writes the seconds as
    // 00. For example, 480 gives "1970-01-01 08:00:00". Callers pass only times on days of the
    // generated calendar, which lie well after day 0.
    const CivilDate date = civilFromDays(minutes / 1440);
    const int minuteOfDay = int(minutes % 1440);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:00", date.year, date.month, date.day, minuteOfDay / 60,
                  minuteOfDay % 60);
    return text;
}

std::string shortDate(qint64 minutes)
{
    const CivilDate date = civilFromDays(minutes / 1440);
    char text[16];
    // Day.month.year with no time of day; this is the form the minutes use for due dates.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
    return text;
}

std::string number(qint64 value)
{
    return std::to_string(value);
}

// ---- Pools ----

const char *const surnames[] = {
    "Иванов", "Смирнов", "Кузнецов", "Попов", "Васильев", "Петров", "Соколов", "Михайлов", "Новиков", "Фёдоров",
    "Морозов", "Волков", "Алексеев", "Лебедев", "Семёнов", "Егоров", "Павлов", "Козлов", "Степанов", "Николаев",
    "Орлов", "Андреев", "Макаров", "Никитин", "Захаров", "Зайцев", "Соловьёв", "Борисов", "Яковлев", "Григорьев",
    "Романов", "Воробьёв", "Сергеев", "Кузьмин", "Фролов", "Александров", "Дмитриев", "Королёв", "Гусев", "Киселёв",
    "Ильин", "Максимов", "Поляков", "Сорокин", "Виноградов", "Ковалёв", "Белов", "Медведев", "Антонов", "Тарасов",
    "Жуков", "Баранов", "Филиппов", "Комаров", "Давыдов", "Беляев", "Герасимов", "Богданов", "Осипов", "Сидоров",
    "Матвеев", "Титов", "Марков", "Миронов", "Крылов", "Куликов", "Карпов", "Власов", "Мельников", "Денисов",
    "Гаврилов", "Тихонов", "Казаков", "Афанасьев", "Данилов", "Савельев", "Тимофеев", "Фомин", "Чернов", "Абрамов",
    "Мартынов", "Ефимов", "Федотов", "Щербаков", "Назаров", "Калинин", "Исаев", "Чернышёв", "Быков", "Маслов",
    "Родионов", "Коновалов", "Лазарев", "Воронин", "Климов", "Филатов", "Пономарёв", "Голубев", "Кудрявцев", "Прохоров",
    "Наумов", "Потапов", "Журавлёв", "Овчинников", "Трофимов", "Леонов", "Соболев", "Ермаков", "Колесников", "Гончаров",
    "Емельянов", "Никифоров", "Грачёв", "Котов", "Гришин", "Ефремов", "Архипов", "Громов", "Кириллов", "Малышев",
    "Панов", "Моисеев", "Румянцев", "Акимов", "Кондратьев", "Бирюков", "Горбунов", "Анисимов", "Ерёмин", "Тихомиров",
    "Галкин", "Лукьянов", "Михеев", "Скворцов", "Юдин", "Белоусов", "Нестеров", "Симонов", "Прокофьев", "Харитонов",
    "Князев", "Цветков", "Левин", "Митрофанов", "Воронов", "Аксёнов", "Мальцев", "Логинов", "Горшков", "Савин",
    "Краснов", "Майоров", "Демидов", "Елисеев", "Рыбаков", "Сафонов", "Плотников", "Дёмин", "Хохлов", "Жданов",
    "Вишневский", "Ковальский", "Успенский", "Троицкий", "Островский", "Покровский", "Шевченко", "Бондаренко",
    "Коваленко", "Ткаченко", "Кравченко", "Лысенко", "Черных", "Седых",
};

// Every pool is read through Random::pick, which takes an index below the pool's length, so the
// order and size of each array are part of the generated content. Adding, removing or reordering
// an entry changes every later value in the file and requires raising generatorVersion.
const char *const maleNames[] = {
    "Александр", "Алексей", "Андрей", "Антон", "Аркадий", "Артём", "Борис", "Вадим", "Валерий", "Василий", "Виктор",
    "Виталий", "Владимир", "Владислав", "Вячеслав", "Геннадий", "Георгий", "Григорий", "Денис", "Дмитрий", "Евгений",
    "Егор", "Иван", "Игорь", "Илья", "Кирилл", "Константин", "Леонид", "Максим", "Михаил", "Никита", "Николай", "Олег",
    "Павел", "Пётр", "Роман", "Руслан", "Сергей", "Станислав", "Степан", "Тимур", "Фёдор", "Юрий", "Ярослав",
};

const char *const femaleNames[] = {
    "Алёна", "Алла", "Анастасия", "Анна", "Валентина", "Валерия", "Вера", "Вероника", "Виктория", "Галина",
    "Дарья", "Диана", "Евгения", "Екатерина", "Елена", "Елизавета", "Жанна", "Зоя", "Инна", "Ирина", "Карина",
    "Кристина", "Лариса", "Любовь", "Людмила", "Маргарита", "Марина", "Мария", "Надежда", "Наталья", "Нина",
    "Оксана", "Ольга", "Полина", "Светлана", "Софья", "Татьяна", "Юлия", "Яна",
};

// Both forms of a patronymic share one entry, so a single pick serves either sex. The pick is
// drawn for every person, whatever form is then used.
struct Patronymic
{
    const char *male;
    const char *female;
};

const Patronymic patronymics[] = {
    {"Александрович", "Александровна"}, {"Алексеевич", "Алексеевна"}, {"Андреевич", "Андреевна"},
    {"Анатольевич", "Анатольевна"},     {"Борисович", "Борисовна"},   {"Валерьевич", "Валерьевна"},
    {"Васильевич", "Васильевна"},       {"Викторович", "Викторовна"}, {"Владимирович", "Владимировна"},
    {"Вячеславович", "Вячеславовна"},   {"Геннадьевич", "Геннадьевна"}, {"Григорьевич", "Григорьевна"},
    {"Дмитриевич", "Дмитриевна"},       {"Евгеньевич", "Евгеньевна"}, {"Иванович", "Ивановна"},
    {"Игоревич", "Игоревна"},           {"Константинович", "Константиновна"}, {"Леонидович", "Леонидовна"},
    {"Михайлович", "Михайловна"},       {"Николаевич", "Николаевна"}, {"Олегович", "Олеговна"},
    {"Павлович", "Павловна"},           {"Петрович", "Петровна"},     {"Романович", "Романовна"},
    {"Сергеевич", "Сергеевна"},         {"Степанович", "Степановна"}, {"Фёдорович", "Фёдоровна"},
    {"Юрьевич", "Юрьевна"},             {"Ильич", "Ильинична"},       {"Максимович", "Максимовна"},
};

// Each role is followed by a space and an entry of departments, whose entries are worded to follow
// a title.
const char *const roles[] = {
    "Начальник", "Заместитель начальника", "Главный специалист", "Ведущий специалист", "Специалист",
    "Старший специалист", "Ведущий инженер", "Инженер", "Инженер 1 категории", "Главный инженер",
    "Руководитель группы", "Руководитель направления", "Эксперт", "Ведущий эксперт", "Аналитик",
    "Ведущий аналитик", "Менеджер", "Старший менеджер", "Консультант", "Советник", "Референт", "Экономист",
    "Ведущий экономист", "Юрист", "Старший юрист", "Архитектор", "Координатор", "Методист", "Инспектор",
    "Помощник руководителя", "Делопроизводитель", "Технолог", "Ведущий технолог", "Программист",
    "Ведущий программист", "Бухгалтер",
};

const char *const departments[] = {
    "отдела закупок", "отдела продаж", "отдела кадров", "отдела маркетинга", "отдела логистики",
    "отдела снабжения", "отдела информационных технологий", "отдела информационной безопасности",
    "отдела капитального строительства", "отдела охраны труда", "отдела качества", "отдела внутреннего аудита",
    "отдела по работе с клиентами", "отдела договорной работы", "отдела планирования", "отдела главного механика",
    "отдела главного энергетика", "отдела технического контроля", "отдела документационного обеспечения",
    "отдела корпоративных коммуникаций", "финансового отдела", "юридического отдела", "планово-экономического отдела",
    "производственно-технического отдела", "проектного отдела", "конструкторского бюро", "бухгалтерии",
    "канцелярии", "службы безопасности", "службы эксплуатации", "службы заказчика", "службы главного инженера",
    "управления делами", "управления персоналом", "управления имуществом", "управления рисками",
    "управления развития", "управления проектами", "управления капитального ремонта",
    "управления по связям с общественностью", "департамента финансов", "департамента стратегии",
    "департамента закупок", "департамента продаж", "департамента цифровой трансформации",
    "департамента строительства", "департамента недвижимости", "департамента экономической безопасности",
    "сектора отчётности", "сектора тендеров", "сектора сопровождения договоров", "группы внедрения",
    "группы технической поддержки", "группы аналитики", "испытательной лаборатории", "центрального склада",
    "цеха № 1", "цеха № 2", "цеха № 3", "ремонтно-механического цеха", "филиала в Санкт-Петербурге",
    "филиала в Екатеринбурге", "филиала в Новосибирске", "филиала в Казани", "филиала в Нижнем Новгороде",
};

// Used on its own as a whole job title, for about 6 % of people.
const char *const topPositions[] = {
    "Генеральный директор", "Исполнительный директор", "Коммерческий директор", "Финансовый директор",
    "Технический директор", "Директор по развитию", "Директор по персоналу", "Директор по информационным технологиям",
    "Главный бухгалтер", "Заместитель главного бухгалтера", "Главный инженер проекта", "Главный архитектор проекта",
    "Руководитель проекта", "Администратор проекта", "Секретарь", "Офис-менеджер", "Юрисконсульт",
    "Советник генерального директора", "Заместитель генерального директора", "Председатель правления",
};

// A company name joins a stem directly to an ending, giving 40 × 25 combinations before the
// optional city suffix and the legal form are added.
const char *const companyStems[] = {
    "Север", "Юг", "Восток", "Запад", "Техно", "Строй", "Энерго", "Газ", "Нефте", "Инвест", "Транс", "Мед", "Агро",
    "Лес", "Сталь", "Пром", "Сиб", "Урал", "Волга", "Балт", "Алмаз", "Гранит", "Кварц", "Титан", "Полюс", "Вектор",
    "Спектр", "Магистраль", "Стандарт", "Ресурс", "Меридиан", "Горизонт", "Альянс", "Прогресс", "Сфера", "Эталон",
    "Атлант", "Орион", "Импульс", "Форт",
};

const char *const companyEndings[] = {
    "строй", "снаб", "сервис", "тех", "проект", "комплект", "инвест", "энерго", "монтаж", "торг", "логистик",
    "консалт", "софт", "систем", "маш", "хим", "пром", "трейд", "групп", "мед", "авто", "связь", "лайн", "плюс",
    "ком",
};

// The repeated entries weight the pick: 6 in 13 names get ООО, 3 in 13 get АО, and each remaining
// form gets 1 in 13.
const char *const legalForms[] = {"ООО", "ООО", "ООО", "ООО", "ООО", "ООО", "АО", "АО", "АО", "ПАО", "ЗАО", "ГУП", "МУП"};

const char *const topics[] = {
    "подготовки годового отчёта", "закупки серверного оборудования", "ремонта кровли корпуса Б",
    "переезда в новый офис", "внедрения электронного документооборота", "графика отпусков",
    "оптимизации складских запасов", "претензии заказчика", "продления лицензий",
    "охраны труда на производственном участке", "корректировки плана продаж", "открытия нового филиала",
    "сокращения дебиторской задолженности", "обучения персонала", "подготовки к налоговой проверке",
    "обновления корпоративного сайта", "модернизации котельной", "согласования технического задания",
    "смены поставщика канцелярских товаров", "регламента работы с обращениями", "бюджета на следующий квартал",
    "итогов квартала", "аттестации рабочих мест", "инвентаризации основных средств", "пожарной безопасности",
    "ремонта вентиляции", "тарифов на перевозку", "организации корпоративного мероприятия",
    "резервного копирования данных", "качества продукции", "сроков поставки материалов", "найма новых сотрудников",
    "системы мотивации", "поверки измерительных приборов", "энергосбережения", "замены парка автомобилей",
};

const char *const projects[] = {
    "Новый офис", "Цифровой склад", "Энергоэффективность", "Единое окно", "Портал поставщика", "Модернизация ТП-4",
    "Реконструкция цеха № 2", "Мобильный обходчик", "Открытые данные", "Склад-2020", "Электронный архив",
    "Бюджет-онлайн", "Качество", "Зелёный двор", "Смарт-учёт", "Береговая", "Магистраль", "Ремонт 2.0",
    "Кадровый резерв", "Импортозамещение", "Облако", "Горизонт-3", "Школа мастеров", "Бережливое производство",
    "Единый диспетчер", "Новая логистика", "Сервис 24/7", "Северный квартал", "Учебный центр", "Личный кабинет",
};

const char *const cities[] = {
    "Москва", "Санкт-Петербург", "Екатеринбург", "Новосибирск", "Казань", "Нижний Новгород", "Самара",
    "Ростов-на-Дону", "Краснодар", "Пермь", "Тюмень", "Уфа", "Воронеж",
};

const char *const streets[] = {
    "ул. Ленина", "ул. Мира", "ул. Советская", "ул. Гагарина", "ул. Садовая", "ул. Пушкина", "ул. Кирова",
    "ул. Профсоюзная", "ул. Строителей", "ул. Заводская", "Набережная ул.", "ул. Лесная", "ул. Октябрьская",
    "ул. Первомайская", "ул. Молодёжная", "ул. Центральная", "пр-т Победы", "Ленинградский пр-т",
    "Комсомольский пр-т", "пер. Кузнечный",
};

// The %C and %P markers are replaced by fill. Each meeting takes 2 to 5 distinct entries, so this
// pool must keep at least five entries, or the loop that chooses them never ends.
const char *const agendaItems[] = {
    "Информация о ходе работ по проекту «%P»", "Согласование сроков поставки оборудования от %C",
    "Рассмотрение замечаний заказчика к отчёту", "Утверждение плана мероприятий на следующий месяц",
    "Отчёт ответственных о выполнении поручений прошлого совещания", "Обсуждение коммерческого предложения %C",
    "Распределение обязанностей в рабочей группе", "Предварительные итоги квартала",
    "Согласование бюджета проекта «%P»", "Вопросы охраны труда и техники безопасности",
    "Рассмотрение кандидатур на вакантные должности", "Подготовка документов к тендеру",
    "Анализ причин срыва сроков по договору с %C", "Порядок взаимодействия с подрядчиками",
    "Результаты внутренней проверки", "Актуализация реестра рисков проекта «%P»",
    "Планирование работ на период отпусков", "Согласование графика совещаний",
    "Обсуждение изменений в регламенте документооборота", "Приёмка результатов этапа проекта «%P»",
};

// These texts also pass through fill, so a %C or %P in them becomes a company or a project.
const char *const discussion[] = {
    "Работы выполняются в соответствии с утверждённым графиком, отставание по отдельным позициям не превышает недели.",
    "Поставщик подтвердил готовность отгрузить оборудование, но просит перенести срок оплаты на конец месяца.",
    "Заказчик направил замечания к отчёту, большая часть из них носит редакционный характер.",
    "По итогам проверки выявлены расхождения в учёте материалов на складе, требуется повторная инвентаризация.",
    "Предложено привлечь к работе специалистов смежных подразделений для ускорения подготовки документации.",
    "Участники отметили, что текущая загрузка группы не позволяет взять новые задачи до конца квартала.",
    "Бюджет проекта исполнен на 62 %, экономия сложилась за счёт снижения цен по итогам конкурентных процедур.",
    "Необходимо согласовать с юридическим отделом новую редакцию типового договора.",
    "Отмечено, что часть поручений прошлого совещания выполнена с нарушением сроков.",
    "Обсуждён порядок подготовки к приёмке работ и состав приёмочной комиссии.",
    "Рассмотрены три коммерческих предложения, наиболее выгодным признано предложение %C.",
    "Подрядчик сообщил о задержке поставки комплектующих из-за проблем с логистикой.",
    "Предложено перенести срок завершения этапа на две недели с сохранением общей даты окончания проекта.",
    "Заслушан отчёт о ходе работ по проекту «%P», существенных отклонений нет.",
    "Замечания по технике безопасности устранены, повторная проверка назначена на следующую неделю.",
    "Принято к сведению, что новая версия регламента вступает в силу с первого числа следующего месяца.",
};

const char *const assignmentVerbs[] = {
    "Подготовить", "Согласовать", "Направить", "Проверить", "Обеспечить подготовку", "Организовать согласование",
    "Представить", "Доработать", "Разработать", "Запросить", "Актуализировать", "Уточнить", "Рассмотреть",
    "Подготовить и направить", "Собрать и обобщить",
};

const char *const assignmentObjects[] = {
    "коммерческое предложение для %C", "график работ по проекту «%P»", "проект договора с %C", "смету на ремонт помещений",
    "отчёт о выполнении этапа проекта «%P»", "перечень замечаний заказчика", "техническое задание на закупку",
    "протокол разногласий к договору", "план мероприятий по устранению замечаний",
    "расчёт потребности в материалах на квартал", "сравнительный анализ предложений поставщиков",
    "предложения по оптимизации штатного расписания", "реестр рисков проекта «%P»", "служебную записку о переносе сроков",
    "информацию о состоянии дебиторской задолженности", "презентацию для совета директоров",
    "документы для участия в тендере", "акт сверки взаиморасчётов с %C",
};

// The two empty entries make 2 in 7 tasks end right after their object.
const char *const assignmentTails[] = {
    "", "", " с учётом замечаний участников совещания", " и доложить о результатах на следующем совещании",
    " и направить на согласование в юридический отдел", " по форме, согласованной с заказчиком",
    ", при необходимости привлечь специалистов смежных подразделений",
};

// Attached to about a quarter of assignments, after passing through fill.
const char *const notes[] = {
    "Срок перенесён по просьбе исполнителя.", "Выполнено частично.", "Ожидаем ответ от %C.",
    "Перенесено на следующее совещание.", "Требуется дополнительное согласование с руководством.",
    "Документы направлены, ждём подписания.", "Контроль за выполнением оставлен за секретарём.",
};

const char *const attachmentKinds[] = {"Протокол", "Презентация", "Смета", "Договор", "Отчёт", "График", "Письмо"};
// Read with the same index as attachmentKinds, so both arrays must keep the same length and order:
// kind k always gets extension k.
const char *const attachmentExtensions[] = {".docx", ".pptx", ".xlsx", ".pdf", ".docx", ".xlsx", ".pdf"};

// The label colours the calendar offers, as stored integers (0x00BBGGRR).
const int labelColors[] = {0x0080FF, 0x4080FF, 0x00C000, 0xFF8000, 0xC0C0C0, 0x8000FF, 0x0000FF, 0x00FFFF};

// ---- People and places ----
// Every random draw is a statement of its own: the order in which the operands of one expression
// are evaluated is up to the compiler, and the file must not depend on it.

std::string feminine(const std::string &surname)
{
    // Compares bytes. Cyrillic letters take two bytes in UTF-8, so each two-letter tail is a
    // four-byte suffix.
    auto endsWith = [&](std::string_view tail) {
        return surname.size() >= tail.size() && surname.compare(surname.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Replaces the four bytes of "ий" with "ая": Вишневский becomes Вишневская.
    if (endsWith("ий"))
        return surname.substr(0, surname.size() - std::string_view("ий").size()) + "ая";
    // Appends "а" (Петров becomes Петрова). Any other ending, such as -енко or -ых, is returned
    // unchanged.
    if (endsWith("ов") || endsWith("ев") || endsWith("ёв") || endsWith("ин"))
        return surname + "а";
    return surname;
}

// The first UTF-8 character of a name, as an initial.
std::string initial(const char *name)
{
    const auto first = static_cast<unsigned char>(name[0]);
    // Reads the length from the UTF-8 lead byte: below 0x80 one byte, 0xC0 to 0xDF two (this
    // covers Cyrillic), 0xE0 to 0xEF three, above that four. "Иван" gives "И.". The name must
    // start with a lead byte.
    const std::size_t length = first < 0x80 ? 1 : first < 0xe0 ? 2 : first < 0xf0 ? 3 : 4;
    return std::string(name, length) + ".";
}

// One generated person. Meetings point into the people vector, so the same name, job and company
// recur in every meeting the person is drawn into.
struct Person
{
    std::string fio;
    std::string shortName; // "Фамилия И. О." as minutes name people
    std::string job;
    std::string company;
};

// Draws, in this order: stem, ending, an 8 % chance of a city suffix (plus the city itself), legal
// form, and a 12 % chance of straight quotes instead of guillemets.
std::string companyName(Random &random)
{
    std::string name = random.pick(companyStems);
    name += random.pick(companyEndings);
    if (random.chance(8))
        name += std::string("-") + random.pick(cities);
    const std::string form = random.pick(legalForms);
    // Not everybody types guillemets.
    return random.chance(12) ? form + " \"" + name + "\"" : form + " «" + name + "»";
}

// Later draws index this vector with skewed(…, 1.6), so the companies near the front recur most.
std::vector<std::string> makeCompanies(Random &random, int count)
{
    std::vector<std::string> companies;
    companies.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        companies.push_back(companyName(random));
    return companies;
}

std::vector<Person> makePeople(Random &random, int count, const std::vector<std::string> &companies)
{
    // The one organisation that about 35 % of people work for; every such person gets this same
    // string.
    const std::string host = "АО «Меридианэнергопроект»";
    std::vector<Person> people;
    people.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Person person;
        // 45 % of people are women; their surname is made feminine and their first name and
        // patronymic come from the female forms.
        const bool female = random.chance(45);
        const std::string surname = female ? feminine(random.pick(surnames)) : std::string(random.pick(surnames));
        const char *name = female ? random.pick(femaleNames) : random.pick(maleNames);
        const Patronymic &patronymic = random.pick(patronymics);
        const char *middle = female ? patronymic.female : patronymic.male;
        // Always built, because the minutes name people this way, even when fio keeps the full
        // name.
        person.shortName = surname + " " + initial(name) + " " + initial(middle);
        // Most names are typed in full, some only with initials.
        person.fio = random.chance(85) ? surname + " " + name + " " + middle : person.shortName;
        // 6 % get a top position. Of the rest, 3 % get an acting head title, and everyone else
        // gets a role followed by a department, each picked in a statement of its own.
        if (random.chance(6)) {
            person.job = random.pick(topPositions);
        } else if (random.chance(3)) {
            person.job = std::string("И. о. начальника ") + random.pick(departments);
        } else {
            person.job = std::string(random.pick(roles)) + " ";
            person.job += random.pick(departments);
        }
        // With power 1.6, a uniform draw of 0.5 lands on int(3000 × 0.5^1.6) = 989, so about half
        // of the non-host people work for the first third of the companies.
        person.company = random.chance(35) ? host : companies[std::size_t(random.skewed(int(companies.size()), 1.6))];
        people.push_back(std::move(person));
    }
    return people;
}

// Returns 125 rooms: the five fixed names first, then 60 meeting rooms, then 60 offices. Meetings
// draw rooms with skewed(…, 2.5), so the fixed names at the front come up most often.
std::vector<std::string> makeRooms(Random &random)
{
    std::vector<std::string> rooms = {"Конференц-зал", "Актовый зал", "Кабинет генерального директора",
                                      "Онлайн (видеосвязь)", "Учебный класс"};
    for (int i = 0; i < 60; ++i) {
        const int floor = random.between(1, 9);
        const bool padded = random.chance(50);
        const int room = random.between(1, 30);
        // With floor 3 and room 7, gives "3.07" when padded and "3.7" otherwise. Padding adds a
        // "0" whatever the room number, so room 12 gives "3.012".
        rooms.push_back("Переговорная " + number(floor) + "." + (padded ? "0" : "") + number(room));
    }
    for (int i = 0; i < 60; ++i) {
        const int floor = random.between(1, 9);
        const int room = random.between(1, 40);
        // Floor 4 and room 17 make "Кабинет 417".
        rooms.push_back("Кабинет " + number(floor * 100 + room));
    }
    return rooms;
}

// Each address has a city, a street and a house from 1 to 120, a 30 % chance of a building number,
// and a 60 % chance of an office number built like the cabinet numbers.
std::vector<std::string> makeAddresses(Random &random, int count)
{
    std::vector<std::string> addresses;
    for (int i = 0; i < count; ++i) {
        std::string address = std::string("г. ") + random.pick(cities);
        address += std::string(", ") + random.pick(streets);
        address += ", д. " + number(random.between(1, 120));
        if (random.chance(30))
            address += ", стр. " + number(random.between(1, 5));
        if (random.chance(60)) {
            const int floor = random.between(1, 12);
            const int room = random.between(1, 40);
            address += ", офис " + number(floor * 100 + room);
        }
        addresses.push_back(std::move(address));
    }
    return addresses;
}

// Replaces %C with a company and %P with a project.
std::string fill(Random &random, const char *pattern, const std::vector<std::string> &companies)
{
    std::string text;
    // p[1] is read only when p[0] is '%'. A terminator never matches C or P, so a '%' at the end
    // is copied as it is and the loop still stops at the terminator.
    for (const char *p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'C') {
            text += companies[std::size_t(random.skewed(int(companies.size()), 1.6))];
            // Together with the loop's own increment, skips both the '%' and its letter.
            ++p;
        } else if (p[0] == '%' && p[1] == 'P') {
            text += random.pick(projects);
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

// ---- Minutes as the rich-text editor saves them ----

const char *const htmlHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
    "p, li { white-space: pre-wrap; }\n"
    "hr { height: 1px; border-width: 0; }\n"
    "li.unchecked::marker { content: \"\\2610\"; }\n"
    "li.checked::marker { content: \"\\2612\"; }\n"
    "</style></head><body style=\" font-family:'Segoe UI'; font-size:9pt; font-weight:400; font-style:normal;\">\n";
// Opens a paragraph without closing it; paragraph(), the short note and the tail add the closing
// "</p>". These fragments are kept byte for byte so that stored minutes have the size and
// structure of saved ones.
const char *const paragraphOpen =
    "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    "text-indent:0px;\">";
// A blank line as the editor writes it; it separates the attendance and each agenda item from the
// next block.
const char *const emptyParagraph =
    "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
    "-qt-block-indent:0; text-indent:0px;\"><br /></p>\n";
// An ordered list for the decisions; the last decision closes it with "</ol>".
const char *const listOpen =
    "<ol style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 0px; margin-right: 0px; -qt-list-indent: 1;\">";
const char *const itemOpen =
    "<li style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; "
    "text-indent:0px;\">";
const char *const boldOpen = "<span style=\" font-weight:700;\">";

// agenda holds the plain numbered text stored in MEET_DESCR. agendaItems holds the same filled
// item texts without numbers, reused as headings in the minutes so that the minutes match the
// agenda.
struct MeetingText
{
    std::string agenda;
    std::vector<std::string> agendaItems;
};

std::string paragraph(const std::string &content)
{
    return paragraphOpen + content + "</p>\n";
}

std::string bold(const std::string &content)
{
    return boldOpen + content + "</span>";
}

// Minutes grow piece by piece (who attended, each agenda item with what was heard and decided)
// until the next piece would pass targetBytes.
std::string minutesHtml(Random &random, const std::vector<const Person *> &present, const MeetingText &text,
                        qint64 when, const std::vector<std::string> &companies, std::size_t targetBytes)
{
    // Each call is one draw of a present person; present must not be empty.
    auto someone = [&] { return present[std::size_t(random.below(int(present.size())))]->shortName; };
    // Since targets are 700 + 2300 u^1.3, a target below 1100 needs u below about 0.26. Roughly a
    // quarter of the minutes are therefore one short paragraph, with no attendance or agenda.
    if (targetBytes < 1100) {
        // A few lines typed in after a short meeting.
        std::string note = fill(random, random.pick(discussion), companies);
        if (random.chance(50))
            note += " " + fill(random, random.pick(discussion), companies);
        // The parentheses are needed: htmlHead and paragraphOpen are plain character pointers that
        // cannot be added to each other, while paragraphOpen + note is already a std::string.
        return htmlHead + (paragraphOpen + note) + "</p></body></html>";
    }
    // All pieces are built, and all their random numbers drawn, before any piece is cut. The
    // number of draws therefore depends on the agenda and decision counts, not on targetBytes.
    std::vector<std::string> pieces;
    std::string attendance = bold("Присутствовали:") + " ";
    for (std::size_t i = 0; i < present.size(); ++i)
        attendance += (i ? ", " : "") + present[i]->shortName;
    pieces.push_back(paragraph(attendance) + emptyParagraph);
    // Runs one item past the agenda to add the closing "Разное." heading that the agenda also ends
    // with.
    for (std::size_t item = 0; item < text.agendaItems.size() + 1; ++item) {
        const std::string heading = item < text.agendaItems.size()
                                        ? number(qint64(item) + 1) + ". " + text.agendaItems[item] + "."
                                        : number(qint64(item) + 1) + ". Разное.";
        pieces.push_back(paragraph(bold(heading)));
        std::string heard = "Слушали: " + someone();
        heard += " — " + fill(random, random.pick(discussion), companies);
        if (random.chance(40))
            heard += " " + fill(random, random.pick(discussion), companies);
        pieces.push_back(paragraph(heard));
        std::string decided = paragraph(bold("Решили:")) + listOpen;
        // One to three decisions, each a list item; the last item closes the list instead of
        // adding a newline.
        const int decisions = random.between(1, 3);
        for (int d = 0; d < decisions; ++d) {
            decided += itemOpen;
            decided += "Поручить " + someone();
            decided += " " + fill(random, random.pick(assignmentObjects), companies);
            // when is in minutes, so the 3 to 30 days are multiplied by 1440 before shortDate
            // drops the time again.
            decided += " в срок до " + shortDate(when + qint64(random.between(3, 30)) * 1440) + ".</li>";
            decided += d + 1 < decisions ? "\n" : "</ol>\n";
        }
        pieces.push_back(decided + emptyParagraph);
    }

    // The last present person is named as recorder. The tail is always appended, even when that
    // pushes the minutes past the target.
    const std::string tail = paragraphOpen + std::string("Протокол вёл: ") + present.back()->shortName
                             + "</p></body></html>";
    std::string html = htmlHead;
    for (const std::string &piece : pieces) {
        // Stops at the first piece that would pass the target, tail included, but only once
        // something follows the head, so even a tiny target keeps the attendance paragraph.
        // Smaller pieces after the cut are dropped too, so minutes always cover a leading part of
        // the agenda.
        if (html.size() + piece.size() + tail.size() > targetBytes && html.size() > std::strlen(htmlHead))
            break;
        html += piece;
    }
    return html + tail;
}

// ---- Writing ----

class Insert
{
public:
    // Prepares one INSERT that names every column the schema lists for the table, each bound to a
    // parameter named after it. Columns ID and FIO give "INSERT INTO T (ID, FIO) VALUES (:ID,
    // :FIO)". Any column a row leaves unbound is inserted as NULL.
    Insert(sqlite3 *db, const QString &table) : m_db(db)
    {
        QStringList columns;
        QStringList marks;
        for (const data::FieldDef &column : db::meetingTable(table).columns) {
            columns << column.name;
            marks << QLatin1Char(':') + column.name;
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")))
                                   .toUtf8();
        // The statement belongs to this object; it is finalized only in the destructor, and
        // copying is deleted so that happens exactly once.
        check(sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_statement, nullptr));
    }
    ~Insert() { sqlite3_finalize(m_statement); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // Looks up the parameter by name on every call; a name the statement lacks ends the process.
    void integer(const char *column, qint64 value) { check(sqlite3_bind_int64(m_statement, index(column), value)); }
    void text(const char *column, const std::string &value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as the result of
        // stamp() may be destroyed right after the call. The length is passed explicitly, so no
        // terminator is needed.
        check(sqlite3_bind_text64(m_statement, index(column), value.data(), sqlite3_uint64(value.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
    }
    // Steps once. Anything other than SQLITE_DONE, such as a constraint violation, ends the
    // process with SQLite's message.
    void run()
    {
        if (sqlite3_step(m_statement) != SQLITE_DONE)
            die(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_reset(m_statement);
        // Clearing resets every parameter to NULL, so an optional column set for one row
        // (MEET_MOM, REMINDER_DATE, NOTE) does not carry over into the next row.
        sqlite3_clear_bindings(m_statement);
    }

private:
    int index(const char *column)
    {
        // A result of 0 means the statement has no ":column" parameter, which happens when the
        // schema for the table does not list that column.
        const int position = sqlite3_bind_parameter_index(m_statement, (std::string(":") + column).c_str());
        if (position == 0)
            die(QStringLiteral("no column %1").arg(QLatin1String(column)));
        return position;
    }
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            die(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// Runs statements that return no rows. On failure, SQLite's message is copied and freed before
// die, because die never returns.
void execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        die(QStringLiteral("%1: %2").arg(QLatin1String(sql), text));
    }
}

// Draws in a fixed order: 3000 companies, 9000 people, the rooms, 400 addresses, then the
// resources, then each meeting with its participants, assignments and attachments. Every count and
// step shares one Random, so changing any of them shifts all later values.
void fill(sqlite3 *db)
{
    Random random(generatorSeed);
    const std::vector<std::string> companies = makeCompanies(random, 3000);
    const std::vector<Person> people = makePeople(random, 9000, companies);
    const std::vector<std::string> rooms = makeRooms(random);
    const std::vector<std::string> addresses = makeAddresses(random, 400);

    Insert resource(db, QStringLiteral("RESOURCES"));
    // Image indexes 0 to 3 go to the first four resources and -1 to the rest. Names are meeting
    // rooms 1 to 12, conference halls for 13 to 16, and projectors numbered from 1 after that: r =
    // 14 gives "Конференц-зал 2" and r = 20 gives "Проектор 4".
    for (int r = 1; r <= MeetingDataSize::resources; ++r) {
        resource.integer("RESOURCE_ID", r);
        resource.integer("RESOURCE_COLOR", random.pick(labelColors));
        resource.integer("RESOURCE_IMAGE_INDEX", r <= 4 ? r - 1 : -1);
        resource.text("RESOURCE_NAME", r <= 12 ? "Переговорная " + number(r) : r <= 16 ? "Конференц-зал " + number(r - 12)
                                                                                          : "Проектор " + number(r - 16));
        resource.run();
    }

    // Meetings on working days from 2015-01-01 to 2024-12-31, in the order they were entered.
    std::vector<qint64> workdays;
    for (qint64 day = daysFromCivil(2015, 1, 1); day <= daysFromCivil(2024, 12, 31); ++day) {
        // Day 3 gives (3 + 4) % 7 = 0, a Sunday, and day 2 gives 6, a Saturday; both are skipped.
        const qint64 weekday = (day + 4) % 7; // 0 is Sunday; 1970-01-01 was a Thursday
        const CivilDate date = civilFromDays(day);
        // The same fixed dates are skipped every year, with no days moved in their place; weekends
        // are tested separately.
        const bool holiday = (date.month == 1 && date.day <= 8) || (date.month == 2 && date.day == 23)
                             || (date.month == 3 && date.day == 8) || (date.month == 5 && (date.day == 1 || date.day == 9))
                             || (date.month == 6 && date.day == 12) || (date.month == 11 && date.day == 4);
        if (weekday != 0 && weekday != 6 && !holiday)
            workdays.push_back(day);
    }
    // The last days lie ahead: no minutes yet, assignments open.
    const qint64 today = daysFromCivil(2024, 12, 20);

    // One prepared statement per table, reused for every row. The ID counters run on across
    // meetings, so each table's IDs are 1 to n in insertion order.
    Insert meeting(db, QStringLiteral("MEETING"));
    Insert participant(db, QStringLiteral("PARTICIPANT"));
    Insert assignment(db, QStringLiteral("ASSIGNMENT"));
    Insert attachment(db, QStringLiteral("ATTACHMENT"));
    qint64 participantId = 0;
    qint64 assignmentId = 0;
    qint64 attachmentId = 0;
    const int meetings = MeetingDataSize::meetings;
    for (int m = 1; m <= meetings; ++m) {
        // Spreads meetings evenly over the workdays in order, computing in qint64 so the product
        // cannot overflow int. With 2500 workdays and 50000 meetings, meetings 1 to 20 share the
        // first day, and the last meeting gets index 2499.
        const qint64 day = workdays[std::size_t(qint64(m - 1) * qint64(workdays.size()) / meetings)];
        const qint64 from = day * 1440 + random.between(16, 35) * 30; // 08:00 .. 17:30
        // Lasts 30 to 180 minutes in half-hour steps, so a meeting that starts at 17:30 can end at
        // 20:30.
        const qint64 to = from + random.between(1, 6) * 30;
        // Only meetings before the cut-off day get minutes or attachments; later ones have
        // neither.
        const bool held = day < today;

        std::vector<const Person *> present;
        // With power 1.8 over 9000 people, low indexes attend most often, and a person drawn twice
        // is skipped. participantsPerMeeting must not exceed the number of people, or this loop
        // never ends.
        while (present.size() < std::size_t(MeetingDataSize::participantsPerMeeting)) {
            const Person *person = &people[std::size_t(random.skewed(int(people.size()), 1.8))];
            if (std::find(present.begin(), present.end(), person) == present.end())
                present.push_back(person);
        }

        MeetingText text;
        const int items = random.between(2, 5);
        std::vector<const char *> chosen;
        // Duplicates are rejected by comparing pointers into agendaItems; the chosen items keep
        // the order in which they were drawn.
        while (int(chosen.size()) < items) {
            const char *candidate = random.pick(agendaItems);
            if (std::find(chosen.begin(), chosen.end(), candidate) == chosen.end())
                chosen.push_back(candidate);
        }
        // Each pattern is filled once, so MEET_DESCR and the minutes' headings show the same
        // companies and projects. The agenda ends with an extra "Разное." item and no final
        // newline.
        for (int i = 0; i < items; ++i) {
            text.agendaItems.push_back(fill(random, chosen[std::size_t(i)], companies));
            text.agenda += number(i + 1) + ". " + text.agendaItems.back() + ".\n";
        }
        text.agenda += number(items + 1) + ". Разное.";

        // Returns a reference into companies, which outlives the subject built from it.
        auto company = [&]() -> const std::string & {
            return companies[std::size_t(random.skewed(int(companies.size()), 1.6))];
        };
        std::string subject;
        // Cases 0 to 6 each come up 1 in 10 times; the default takes 7 to 9, so subjects from
        // topics make up 3 in 10.
        switch (random.below(10)) {
        case 0:
            subject = std::string("Планёрка ") + random.pick(departments);
            break;
        case 1:
            // Gives, for example, "№ 245/19": a number from 10 to 2999 and the last two digits of
            // the meeting's year.
            subject = "Согласование договора № " + number(random.between(10, 2999)) + "/"
                      + number(civilFromDays(day).year % 100) + " с ";
            // Appended in a statement of its own, so the company is drawn after the contract
            // number and year, as the rule above the pools requires.
            subject += company();
            break;
        case 2:
            subject = "Переговоры с " + company();
            break;
        case 3:
            subject = std::string("Рабочая встреча по проекту «") + random.pick(projects) + "»";
            break;
        case 4:
            subject = random.chance(50) ? "Оперативное совещание" : "Еженедельное совещание руководителей";
            break;
        case 5:
            subject = "Приёмка работ по этапу " + number(random.between(1, 6)) + " проекта «";
            subject += std::string(random.pick(projects)) + "»";
            break;
        case 6:
            subject = "Разбор инцидента № " + number(random.between(100, 9999));
            break;
        default:
            subject = std::string("Совещание по вопросу ") + random.pick(topics);
            break;
        }

        // One roll decides the place: below 62 a room (62 %), 62 to 71 online (10 %), 72 to 99 an
        // address (28 %).
        const int where = random.below(100);
        const std::string address = where < 62   ? rooms[std::size_t(random.skewed(int(rooms.size()), 2.5))]
                                    : where < 72 ? std::string("Онлайн (видеосвязь)")
                                                 : addresses[std::size_t(random.skewed(int(addresses.size()), 1.5))];

        meeting.integer("ID", m);
        meeting.text("MEET_DATE", stamp(day * 1440));
        meeting.text("MEET_TIME_FROM", stamp(from));
        meeting.text("MEET_TIME_TO", stamp(to));
        meeting.text("MEET_SUBJECT", subject);
        meeting.text("MEET_ADRESS", address);
        meeting.text("MEET_DESCR", text.agenda);
        // 97 % of held meetings get minutes; otherwise MEET_MOM stays NULL.
        if (held && !random.chance(3)) {
            // Minutes of 0.7 to 3 KB as saved, the short ones more common.
            const auto bytes = std::size_t(700 + 2300 * std::pow(random.unit(), 1.3));
            meeting.text("MEET_MOM", minutesHtml(random, present, text, from, companies, bytes));
        }
        // The second chance is drawn only when the first fails, giving 1 in 80 %, 0 in 10 % and 2
        // in 10 % of meetings.
        meeting.integer("MEET_PRIORITY", random.chance(80) ? 1 : random.chance(50) ? 0 : 2);
        meeting.integer("EVENT_TYPE", 0);
        meeting.text("FINISH", stamp(to));
        meeting.integer("LABEL_COLOR", random.pick(labelColors));
        meeting.integer("OPTIONS", random.chance(90) ? 2 : 3);
        meeting.integer("RECURRENCE_INDEX", -1);
        // 70 % of meetings get a reminder, set 15 minutes before the start in 70 % of those and 60
        // minutes before otherwise. Without one, both reminder columns stay NULL.
        if (random.chance(70)) {
            const int before = random.chance(70) ? 15 : 60;
            meeting.text("REMINDER_DATE", stamp(from - before));
            meeting.integer("REMINDER_MINUTES_BEFORE_START", before);
        }
        meeting.integer("RESOURCE_ID", random.between(1, MeetingDataSize::resources));
        meeting.text("START", stamp(from));
        // 85 % get 2, and the rest a uniform 0 to 3, so 2 ends up in about 88.75 % of meetings.
        meeting.integer("STATE", random.chance(85) ? 2 : random.below(4));
        meeting.integer("TASK_COMPLETE_FIELD", 0);
        meeting.integer("TASK_INDEX_FIELD", 0);
        meeting.integer("TASK_STATUS_FIELD", 0);
        meeting.run();

        // Participant rows are inserted in present order starting at this ID, so firstParticipant
        // + who is the row of present[who]. For example, after 20 earlier rows, a meeting's ten
        // participants get IDs 21 to 30, and who = 3 points to 24.
        const qint64 firstParticipant = participantId + 1;
        for (const Person *person : present) {
            participant.integer("ID", ++participantId);
            participant.text("FIO", person->fio);
            participant.text("JOB_TITLE", person->job);
            participant.text("COMPANY", person->company);
            participant.integer("MEETING_ID", m);
            participant.run();
        }

        // Every meeting gets the same number of assignments, each for a random present person and
        // due 3 to 30 days after the meeting day.
        for (int a = 0; a < MeetingDataSize::assignmentsPerMeeting; ++a) {
            const int who = random.below(int(present.size()));
            const qint64 due = day + random.between(3, 30);
            assignment.integer("ID", ++assignmentId);
            assignment.text("FIO", present[std::size_t(who)]->fio);
            std::string task = std::string(random.pick(assignmentVerbs)) + " ";
            task += fill(random, random.pick(assignmentObjects), companies);
            task += std::string(random.pick(assignmentTails)) + ".";
            assignment.text("ASSIGNMENT", task);
            // roll below 8 gives -1 (8 %). If the due date passed more than 30 days before the
            // cut-off, 8 to 87 gives 1 (80 %) and the rest 0; otherwise only 8 to 37 gives 1 (30
            // %).
            const int roll = random.below(100);
            const bool overdueLong = due + 30 < today;
            assignment.integer("DONE", roll < 8 ? -1 : overdueLong ? (roll < 88 ? 1 : 0) : (roll < 38 ? 1 : 0));
            if (random.chance(25))
                assignment.text("NOTE", fill(random, random.pick(notes), companies));
            assignment.integer("MEETING_ID", m);
            assignment.integer("PARTICIPANT_ID", firstParticipant + who);
            assignment.text("TERM_DATE", stamp(due * 1440));
            assignment.run();
        }

        // Held meetings get one or two attachment rows 20 % of the time. This table therefore has
        // no fixed size, and isComplete does not count it.
        if (held && random.chance(20)) {
            const int files = random.between(1, 2);
            for (int f = 0; f < files; ++f) {
                const int kind = random.below(int(std::size(attachmentKinds)));
                const CivilDate date = civilFromDays(day);
                char folder[64];
                // A "YYYY/MM/" folder for the meeting's month.
                std::snprintf(folder, sizeof folder, "%04d/%02d/", date.year, date.month);
                // The name is the kind, the meeting ID and the extension, so two files of the same
                // kind in one meeting share a name and a path.
                const std::string name = std::string(attachmentKinds[kind]) + "_" + number(m) + attachmentExtensions[kind];
                attachment.integer("ID", ++attachmentId);
                attachment.text("ATTACH_FILE_PATH", std::string("D:/Документы/Совещания/") + folder + name);
                // Created 10 to 600 minutes after the meeting ends.
                attachment.text("FILE_CREATE_DATE", stamp(to + random.between(10, 600)));
                attachment.integer("MEETING_ID", m);
                attachment.text("ATTACH_FILE_NAME", name);
                attachment.run();
            }
        }
    }
}

QString cachedPath()
{
    // The file name carries generatorVersion, so raising it leads to a new file being generated;
    // older files stay on disk untouched.
    return QDir(dataFolder()).filePath(QStringLiteral("meetings-50k-v%1.db").arg(generatorVersion));
}

void removeDatabase(const QString &path)
{
    // Removes the file together with any WAL, shared-memory or journal file, so that a new
    // database at this path never opens a stale log. Files that do not exist are simply skipped.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
}

// A file renamed into place was complete when it was written; the counts guard against anything
// that changed it since.
bool isComplete(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    sqlite3 *db = nullptr;
    const QByteArray name = path.toUtf8();
    bool complete = false;
    // Read-write, so that closing it removes the write-ahead log files as the program's own connections do.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        const char *sql = "SELECT (SELECT count(*) FROM MEETING), (SELECT count(*) FROM PARTICIPANT), "
                          "(SELECT count(*) FROM ASSIGNMENT), (SELECT count(*) FROM RESOURCES), "
                          "(SELECT VERSION FROM QUORV_SCHEMA)";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
            // Complete only when all four counts equal the sizes fill writes and the stored schema
            // version is the current one. A schema change therefore triggers a new file.
            complete = sqlite3_column_int64(statement, 0) == MeetingDataSize::meetings
                       && sqlite3_column_int64(statement, 1)
                              == qint64(MeetingDataSize::meetings) * MeetingDataSize::participantsPerMeeting
                       && sqlite3_column_int64(statement, 2)
                              == qint64(MeetingDataSize::meetings) * MeetingDataSize::assignmentsPerMeeting
                       && sqlite3_column_int64(statement, 3) == MeetingDataSize::resources
                       && sqlite3_column_int64(statement, 4) == db::currentSchemaVersion;
        }
        sqlite3_finalize(statement);
    }
    // Called whether or not the open succeeded, so the handle is released in either case.
    sqlite3_close(db);
    return complete;
}

void generate(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    std::fprintf(stderr, "meeting data: generating %s ...\n", qPrintable(QDir::toNativeSeparators(path)));
    // The process ID in the temporary name keeps two processes that generate at once from writing
    // the same file.
    const QString partial = path + QStringLiteral(".%1.partial").arg(::getpid());
    // Clears anything left under this name by an earlier run that stopped partway.
    removeDatabase(partial);
    {
        data::Connection connection;
        QString error;
        // fill creates no tables, so the tables and the QUORV_SCHEMA row that isComplete reads
        // must come from this open.
        if (!db::openMeetingDatabase(connection, data::ConnectionTarget::sqliteFile(partial),
                                     data::Connection::OpenMode::CreateIfMissing, &error))
            die(error);
        // The raw handle stays owned by the Connection, which closes it further down.
        sqlite3 *db = connection.sqliteHandle();
        if (!db)
            die(QStringLiteral("no SQLite handle"));
        // The file is renamed into place only when complete, so a crash costs nothing but a rerun.
        execute(db, "PRAGMA synchronous=OFF");
        // A negative size is in KiB: 131072 KiB gives 128 MiB of page cache.
        execute(db, "PRAGMA cache_size=-131072");
        // All rows go into one transaction; any failure ends the process before COMMIT and leaves
        // only the partial file.
        execute(db, "BEGIN");
        fill(db);
        execute(db, "COMMIT");
        // TRUNCATE copies the write-ahead log into the main file and empties it, so the single
        // file that is renamed holds all the data.
        execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");
        connection.close();
    }
    QFile::remove(partial + QStringLiteral("-wal"));
    QFile::remove(partial + QStringLiteral("-shm"));
    // QFile::rename does not overwrite an existing file, so whatever is at the target is removed
    // first.
    QFile::remove(path);
    if (!QFile::rename(partial, path))
        die(QStringLiteral("cannot rename %1 to %2").arg(partial, path));
    std::fprintf(stderr, "meeting data: %.1f MB in %.1f s\n", double(databaseBytes(path)) / 1e6,
                 double(timer.elapsed()) / 1000.0);
}

} // namespace

QString meetingDatabase()
{
    // A function-local static runs this check, and generation if needed, once per process, even
    // with concurrent callers; later calls return the same path.
    static const QString path = [] {
        const QString file = cachedPath();
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            die(QStringLiteral("cannot create %1").arg(QFileInfo(file).absolutePath()));
        if (!isComplete(file)) {
            // Removes the incomplete file and its side files before generating.
            removeDatabase(file);
            generate(file);
            // Checks the new file again and ends the process if it still does not match.
            if (!isComplete(file))
                die(QStringLiteral("the generated file %1 is incomplete").arg(file));
        }
        return file;
    }();
    return path;
}

// Gives each name its own copy under "work", so benchmarks that change data never touch the cached
// file. An earlier copy with the same name is removed first, because QFile::copy refuses to
// overwrite, so every call starts from unchanged data.
QString writableMeetingDatabase(const QString &name)
{
    const QString source = meetingDatabase();
    const QString folder = QDir(dataFolder()).filePath(QStringLiteral("work"));
    if (!QDir().mkpath(folder))
        die(QStringLiteral("cannot create %1").arg(folder));
    const QString copy = QDir(folder).filePath(name + QStringLiteral(".db"));
    removeDatabase(copy);
    // Only the main file is copied. This is enough because the cached file was left without a
    // write-ahead log, by the checkpoint in generate and by closing it in isComplete.
    if (!QFile::copy(source, copy))
        die(QStringLiteral("cannot copy %1 to %2").arg(source, copy));
    return copy;
}

// Size on disk as the main file plus any write-ahead log. The shared-memory file is not counted,
// and a missing file counts as 0.
qint64 databaseBytes(const QString &path)
{
    const QFileInfo wal(path + QStringLiteral("-wal"));
    return QFileInfo(path).size() + (wal.exists() ? wal.size() : 0);
}

} // namespace quorv::bench
