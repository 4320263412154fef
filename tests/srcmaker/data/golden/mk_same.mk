CFLAGS       = 

LDFLAGS      = -lkitwin -lX11 -lXext -lwnn -lm 

CC           =	cc 

LINKER       =	cc 

OBJS         =	app.o \
				mainwin.o \
				kinds.o

PROGRAM      = app

SRCS         =	app.c \
				mainwin.c \
				kinds.c

all:           $(PROGRAM)

$(PROGRAM):    $(OBJS)
				$(LINKER)  $(OBJS) -o $(PROGRAM) $(LDFLAGS)

clean:;        @rm -f $(OBJS) $(PROGRAM)
